#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real binary as a native Wayland client (Qt's wayland platform) of a real compositor:
# Weston, drawing with pixman into a window of its X11 back end on Xvfb, which lets xdotool
# type and drag. The compositor places the window (it is not centred on Wayland); it maps
# with its title, typing an address sets the levers, the title drag moves the window through
# the compositor, and Escape ends the program with status 0.
#   tests/wayland_test.sh PATH/TO/quorbit
set -euo pipefail

binary=$1
source "$(dirname "$0")/xvfb.sh"
# Weston's screen is a 1024x768 window at the top-left of a larger X screen: the pointer must
# enter it from outside before Weston follows its moves.
start_xvfb 1280x1024
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --socket=quorbit-test \
  --idle-time=0 >"$work/weston.log" 2>&1 &
weston_pid=$!
trap 'kill "$weston_pid" 2>/dev/null || true; cleanup' EXIT
for _ in $(seq 200); do [ -S "$XDG_RUNTIME_DIR/quorbit-test" ] && break; sleep 0.05; done
[ -S "$XDG_RUNTIME_DIR/quorbit-test" ] || { cat "$work/weston.log"; fail "Weston did not start"; }

WAYLAND_DISPLAY=quorbit-test QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$binary" \
  >"$work/app.log" 2>&1 &
app_pid=$!

# window_at: sets $WX and $WY to the window's top-left on the screen, found by the red of its
# title band (the rest of the screen is Weston's grey); fails when it is not there.
window_at() {
  local box=""
  for _ in $(seq 200); do
    import -window root "$work/screen.png"
    box=$(convert "$work/screen.png" -fuzz 12% -fill black +opaque "#a61c1a" -trim \
      -format '%w %h %X %Y' info: 2>/dev/null) || true
    read -r width height x y <<<"$box"
    # The band and the frame line span the window: 698 wide, and high (the compositor may
    # place it partly below the screen's edge).
    if [ "${width:-0}" -eq 698 ] && [ "${height:-0}" -gt 400 ]; then
      WX=$((x)) WY=$((y - 2))
      return 0
    fi
    sleep 0.05
  done
  fail "no window on the compositor's screen (red box: $box)"
}

# crop NAME X Y W H: a piece of the last screenshot, in window coordinates.
crop() {
  convert "$work/screen.png" -crop "$4x$5+$((WX + $2))+$((WY + $3))" +repage "$work/$1.png"
}
differ() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }

window_at
xdotool mousemove 1200 1000
sleep 0.1
grep -q 'set_title("Quorbit v1.4")' "$work/app.log" || fail "the window's title never reached the compositor"
crop readout_before 279 77 120 54

# Typing an address: 5 is levers 1 and 3 ON, lever 2 OFF. The compositor takes the pointer's
# move before the click (without the pause it may click where the pointer was, on its panel).
xdotool mousemove $((WX + 380)) $((WY + 158))
sleep 0.1
xdotool click 1
xdotool type --delay 50 "5"
for _ in $(seq 100); do
  window_at
  crop readout 279 77 120 54
  [ "$(differ readout readout_before)" != "0" ] && break
  sleep 0.05
done
[ "$(differ readout readout_before)" != "0" ] || fail "the read-out did not change"
for i in 1 2 3; do crop "lever$i" $((39 + 27 * (i - 1))) 95 27 46; done
[ "$(differ lever1 lever3)" = "0" ] || fail "levers 1 and 3 differ"
[ "$(differ lever1 lever2)" != "0" ] || fail "levers 1 and 2 look the same"

# The title drag, through the compositor: 60 right, 40 up, at the pace of a hand.
from_x=$WX from_y=$WY
xdotool mousemove $((WX + 200)) $((WY + 14))
sleep 0.1
xdotool mousedown 1
sleep 0.2
for step in 1 2 3 4 5 6; do
  xdotool mousemove $((from_x + 200 + step * 10)) $((from_y + 14 - step * 40 / 6))
  sleep 0.05
done
xdotool mouseup 1
for _ in $(seq 100); do
  window_at
  [ "$WX" -eq $((from_x + 60)) ] && [ "$WY" -eq $((from_y - 40)) ] && break
  sleep 0.05
done
[ "$WX" -eq $((from_x + 60)) ] && [ "$WY" -eq $((from_y - 40)) ] ||
  fail "dragged from $from_x,$from_y to $WX,$WY, expected $((from_x + 60)),$((from_y - 40))"

xdotool mousemove $((WX + 380)) $((WY + 158))
sleep 0.1
xdotool click 1 key Escape
status=0
wait_for_exit || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "wayland: title, typing, drag and Escape through Weston"
