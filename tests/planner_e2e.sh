#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The planner in the real binary on Xvfb, driven with xdotool: the title band's entry opens it;
# a lever clicked turns over on the screen; an edit marks the plan unsaved; Escape in the main
# window then asks first, and 取消 keeps both windows; a signal still ends the program at once
# with status 0. A second run: a long export shows its progress and a signal still ends the
# program at once, leaving no file. A third: with nothing unsaved, Escape ends it unasked.
#   tests/planner_e2e.sh PATH/TO/quorbit
set -euo pipefail

source "$(dirname "$0")/xvfb.sh"
start_xvfb 1400x900

# prect NAME: a control of the planner, "LEFT TOP WIDTH HEIGHT", as the live window places it.
prect() {
  if [ ! -s "$work/planner_places" ]; then
    QT_QPA_PLATFORM=offscreen "$QUORBIT_PLACES" planner >"$work/planner_places" ||
      fail "window_places planner failed"
  fi
  awk -v name="$1" '$1 == name { print $2, $3, $4, $5; found = 1 } END { exit !found }' \
    "$work/planner_places" || fail "no planner control named $1"
}
# pon NAME [FRACTION_DOWN]: a point of a planner control on the screen (its middle by default).
pon() {
  local x y w h
  read -r x y w h <<<"$(prect "$1")"
  echo "$((PX + x + w / 2)) $((PY + y + h * ${2:-50} / 100))"
}
pixel() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -n 1
}

open_planner() {
  "$1" >"$work/app.log" 2>&1 &
  app_pid=$!
  wait_for_window
  wait_for_drawn
  focus_window "$window"
  xdotool mousemove $(on 按钮_地址规划) click 1
  planner=$(wait_for_title "地址规划 - 未保存")
  eval "$(xdotool getwindowgeometry --shell "$planner" | sed 's/^/P/')"
  focus_window "$planner"
}

open_planner "$1"
# The top of lever 1's slot: the slot's white while the lever is down (OFF, ON drawn up), the
# lever's grey once it is clicked up. The first address of the first profile sets switch 1 ON.
read -r lx ly <<<"$(pon 开关图1 20)"
before=$(pixel "$lx" "$ly")
xdotool mousemove $(pon 开关图1) click 1
for _ in $(seq 50); do
  after=$(pixel "$lx" "$ly")
  [ "$after" != "$before" ] && break
  sleep 0.05
done
[ "$after" != "$before" ] || fail "lever 1 did not turn over on the screen ($before)"

# An edit: the count typed, and the title says the plan is unsaved.
xdotool mousemove $(pon 编辑框_台数) click 1
xdotool key ctrl+a type 6
wait_for_title "地址规划 - 未保存\*" >/dev/null

# Escape in the main window asks first; Escape in the question is 取消: both windows stay.
# (There is no window manager: the main window is raised by hand above the planner.)
xdotool windowraise "$window"
focus_window "$window"
xdotool mousemove $(on 编辑框_地址) click 1
xdotool key Escape
question=$(wait_for_title "地址规划")
focus_window "$question"
xdotool key Escape
wait_for_gone "地址规划"
kill -0 "$app_pid" || fail "the program ended although 取消 was chosen"
xdotool search --name "$(title_pattern)" >/dev/null || fail "the main window went"
xdotool search --name "^地址规划 - 未保存\*\$" >/dev/null || fail "the planner went"

# A signal is not a user's close: the program ends at once, with status 0, asking nothing.
kill -TERM "$app_pid"
status=0
wait_for_exit || status=$?
[ "$status" -eq 0 ] || fail "status $status after SIGTERM"

# Long paper: a plan of 61 440 devices (60 groups of 1024), opened and exported as a PDF,
# shows its progress; a signal then still ends the program at once, with status 0, and no PDF
# is left.
big="$work/big.qplan.json"
bits=$(seq -s, 1 16)
{
  printf '{"format": "quorbit-plan", "version": 1, "name": "big", "groups": ['
  for i in $(seq 0 59); do
    [ "$i" -eq 0 ] || printf ','
    printf '{"name": "g%d", "profile": {"name": "sixteen", "switches": 16, "address_bits": [%s],' "$i" "$bits"
    printf ' "on_means": 1, "scale": 1, "offset": 0, "min": 1, "max": 65535},'
    printf ' "settings": {}, "count": 1024, "footprint": 1, "start": %d, "round": 0}' $((1 + i * 1024))
  done
  printf ']}\n'
} >"$big"
open_planner "$1"
xdotool mousemove $(pon 按钮_打开规划) click 1
focus_window "$(wait_for_title "打开规划")"
xdotool type --delay 5 "$big"
xdotool key Return
planner=$(wait_for_title "地址规划 - $big")
focus_window "$planner"
xdotool mousemove $(pon 按钮_导出PDF) click 1
focus_window "$(wait_for_title "导出 PDF")"
xdotool key ctrl+a
xdotool type --delay 5 "$work/big.pdf"
xdotool key Return
wait_for_title "地址规划" >/dev/null
kill -TERM "$app_pid"
status=0
wait_for_exit || status=$?
[ "$status" -eq 0 ] || fail "status $status after SIGTERM during a long export"
[ ! -e "$work/big.pdf" ] || fail "a stopped export left $work/big.pdf"

# Nothing unsaved: Escape in the main window takes the planner along, unasked.
open_planner "$1"
xdotool windowraise "$window"
focus_window "$window"
xdotool mousemove $(on 编辑框_地址) click 1
xdotool key Escape
status=0
wait_for_exit || status=$?
[ "$status" -eq 0 ] || fail "status $status after Escape"
echo "planner end to end: passed"
