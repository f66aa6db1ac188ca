#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's first command, as a new user types it: `./quorbit.sh run` with a display opens
# the window (and Escape ends it with status 0); without one it says how to start the program
# under a virtual X server, and that command, run as printed, opens the window too.
#   tests/run_command_test.sh PROJECT_FOLDER
set -euo pipefail

project=$(cd "$1" && pwd)
# As a user starts it: the platform is the desktop's, not the test runner's offscreen one.
unset QT_QPA_PLATFORM
source "$(dirname "$0")/xvfb.sh"

# 1. No display: a hint, and status 1.
status=0
(cd "$project" && env -u DISPLAY -u WAYLAND_DISPLAY ./quorbit.sh run) >"$work/no_display.log" 2>&1 ||
  status=$?
[ "$status" -eq 1 ] || { cat "$work/no_display.log" >&2; fail "without a display: status $status"; }
hint=$(sed -n 's/^No display found: .* with: //p' "$work/no_display.log")
[ -n "$hint" ] || { cat "$work/no_display.log" >&2; fail "without a display: no command to run"; }

# The hint, run from the project folder as printed: its program shows the window on the virtual
# server, which is found through the program's own environment.
(cd "$project" && exec setsid bash -c "$hint") >"$work/hint.log" 2>&1 &
hint_pid=$!
trap 'kill -- -"$hint_pid" 2>/dev/null || true; cleanup' EXIT
program=""
for _ in $(seq 300); do
  program=$(pgrep -s "$hint_pid" -x quorbit | head -n 1) || true
  [ -n "$program" ] && break
  sleep 0.1
done
[ -n "$program" ] || { cat "$work/hint.log" >&2; fail "'$hint' started no program"; }
hint_env=$(tr '\0' '\n' <"/proc/$program/environ")
hint_display=$(sed -n 's/^DISPLAY=//p' <<<"$hint_env")
hint_auth=$(sed -n 's/^XAUTHORITY=//p' <<<"$hint_env")
pattern=$(title_pattern)
shown=""
for _ in $(seq 300); do
  shown=$(DISPLAY=$hint_display XAUTHORITY=$hint_auth xdotool search --name "$pattern" 2>/dev/null | head -n 1) || true
  [ -n "$shown" ] && break
  sleep 0.1
done
[ -n "$shown" ] || { cat "$work/hint.log" >&2; fail "'$hint' showed no window on $hint_display"; }
kill -TERM "$program"
status=0
wait "$hint_pid" || status=$?
[ "$status" -eq 0 ] || { cat "$work/hint.log" >&2; fail "'$hint' ended with status $status"; }
echo "run: without a display, '$hint' shows the window"

# 2. With a display: the window, until Escape.
start_xvfb 1024x768
(cd "$project" && exec ./quorbit.sh run) >"$work/app.log" 2>&1 &
app_pid=$!
wait_for_window
wait_for_drawn
focus_window "$window"
xdotool key Escape
status=0
wait_for_exit || status=$?
[ "$status" -eq 0 ] || { cat "$work/app.log" >&2; fail "exit status $status"; }
echo "run: with a display, ./quorbit.sh run shows the window"
