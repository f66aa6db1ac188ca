#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real binary on Xvfb, used in a hurry: a large table generated with a double click and,
# before it is done, Escape, a copy, a save or the system's request to end. The program ends
# with status 0 every time, a copy or save gets the finished table, and nothing is left
# behind: no temporary file or folder, nothing in the home, no session bus of its own.
#   tests/hurried_use.sh PATH/TO/quorbit
set -euo pipefail

binary=$1
source "$(dirname "$0")/xvfb.sh"
start_xvfb 1024x768
# A desktop session's runtime folder, with no session bus in it.
export TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$TMPDIR" && mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS

start_app() {
  "$binary" >"$work/app.log" 2>&1 &
  app_pid=$!
  wait_for_window
  wait_for_drawn
  focus_window "$window"
  count_box=$(on 编辑框_地址数)
  columns_box=$(on 编辑框_列)
  generate=$(on 按钮_制表)
  copy=$(on 按钮_复制)
  save=$(on 按钮_保存)
}

expect_exit_zero() {
  local status=0
  wait_for_exit || status=$?
  [ "$status" -eq 0 ] || { cat "$work/app.log" >&2; fail "$1: exit status $status"; }
}

# A table of 100 000 lines (each with its CR LF), then a double click on 生成编码表: the second generation is
# queued behind the first, and its pause is where the next action lands.
large_table_double_click() {
  xdotool mousemove $count_box click 1 key ctrl+a type "1e5"
  xdotool mousemove $columns_box click 1 key ctrl+a type "1"
  xdotool mousemove $generate click --repeat 2 --delay 40 1
}

# 1. Escape while the table is being made.
start_app
large_table_double_click
xdotool key Escape
expect_exit_zero "Escape during the generation"

# 2. A copy clicked at once copies the finished table.
start_app
large_table_double_click
xdotool mousemove $copy click 1
message=$(wait_for_title "提示")
lines=$(xclip -o -selection clipboard | tr -d '\r' | wc -l)
[ "$lines" -eq 100000 ] || fail "the clipboard holds $lines line ends, expected 100000"
focus_window "$message"
xdotool key Return
wait_for_gone "提示"
focus_window "$window"
xdotool key Escape
expect_exit_zero "copy during the generation"

# 3. A save clicked at once saves the finished table.
start_app
large_table_double_click
xdotool mousemove $save click 1
dialog=$(wait_for_title "另存为")
focus_window "$dialog"
xdotool type "$work/table.txt"
xdotool key Return
for _ in $(seq 50); do [ -s "$work/table.txt" ] && break; sleep 0.1; done
lines=$(tr -d '\r' <"$work/table.txt" | wc -l)
[ "$lines" -eq 100000 ] || fail "the saved file holds $lines line ends, expected 100000"
head -c 40 "$work/table.txt" | grep -q "T1" || fail "the saved file does not start with the table"
wait_for_gone "另存为"
focus_window "$window"
xdotool key Escape
expect_exit_zero "save during the generation"

# 4. The system's request to end, while idle and while the save dialog is open.
for signal in TERM INT HUP; do
  start_app
  kill -s "$signal" "$app_pid"
  expect_exit_zero "SIG$signal while idle"
done
start_app
xdotool mousemove $save click 1
wait_for_title "另存为" >/dev/null
kill -s TERM "$app_pid"
expect_exit_zero "SIGTERM with the save dialog open"

# 5. A session that names no runtime folder: the one Qt makes in the temporary folder goes too.
saved_runtime=$XDG_RUNTIME_DIR
unset XDG_RUNTIME_DIR
start_app
kill -s TERM "$app_pid"
expect_exit_zero "SIGTERM without a runtime folder"
export XDG_RUNTIME_DIR=$saved_runtime

# 6. Nothing left behind.
leftovers=$(find "$TMPDIR" "$HOME" "$XDG_RUNTIME_DIR" -mindepth 1 | head -n 5)
[ -z "$leftovers" ] || fail "left behind: $leftovers"
echo "hurried use: all checks passed"
