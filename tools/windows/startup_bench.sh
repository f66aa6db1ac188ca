#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up and memory of the Windows program against the bare Qt window built the same way,
# both under Wine, with the Linux build's start-up benchmark (it starts each program on an
# Xvfb of its own and times it to the first frame):
#   tools/windows/startup_bench.sh [ROUNDS]
# Needs build/windows (./quorbit.sh windows) and build/test/bench/startup_bench
# (cmake --build --preset default --target startup_bench).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$PWD/build/windows
source tools/windows/wine.sh "$build/wine"
# The benchmark starts programs by path, without arguments: one small script for each.
for program in quorbit bare_window; do
  printf '#!/bin/sh\nexec wine "%s/%s.exe"\n' "$build" "$program" >"$build/run-$program.sh"
  chmod +x "$build/run-$program.sh"
done
# Wine's server from an earlier session would hold another display; the first program
# started by the benchmark starts it afresh on the benchmark's own.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
build/test/bench/startup_bench "$build/run-quorbit.sh" "$build/run-bare_window.sh" "${1:-21}"
wineserver -k 2>/dev/null || true
