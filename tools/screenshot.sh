#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's picture of the window from the real binary under Xvfb.
#   tools/screenshot.sh [PATH/TO/quorbit] [OUTPUT.png]
#   (defaults: build/test/app/quorbit, docs/window.png; the places program is the same build's)
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(realpath "${1:-build/test/app/quorbit}")
output=${2:-docs/window.png}
export QUORBIT_PLACES=${QUORBIT_PLACES:-$(realpath build/test/tests/window_places)}
source tests/xvfb.sh
start_xvfb 1024x768
"$binary" >"$work/app.log" 2>&1 &
app_pid=$!
wait_for_window
wait_for_drawn
mkdir -p "$(dirname "$output")"
import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage -strip "$output"
echo "wrote $output"
