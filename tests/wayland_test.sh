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

# Under the sanitizers, the report goes to a file and decides below. On Wayland, Qt's windows get
# their decorations only through its EGL client integration, so the GPU driver (Mesa's, software
# rendering here) is loaded, and unloaded again when the application ends, before the leak
# check: what it leaked then shows as "(<unknown module>)", which no suppression can name.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:abort_on_error=0:log_path=$work/sanitizer"
fi
WAYLAND_DISPLAY=quorbit-test QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$binary" \
  >"$work/app.log" 2>&1 &
app_pid=$!

# only_unloaded_leaks: true when the sanitizers reported nothing but leaks, each allocated by a
# module unloaded before exit (the program's own code never is).
only_unloaded_leaks() {
  local reports=("$work"/sanitizer.*)
  [ -e "${reports[0]}" ] || return 1
  ! grep -q 'ERROR: AddressSanitizer\|runtime error' "${reports[@]}" || return 1
  [ -z "$(awk -f "$(dirname "$0")/leaks_of_loaded_code.awk" "${reports[@]}")" ]
}

# window_at: sets $WX and $WY to the window's top-left on the screen, found by the red of its
# title band (the rest of the screen is Weston's grey); fails when it is not there.
read -r _ _ window_width _ <<<"$(rect 窗口)"
window_at() {
  local box=""
  for _ in $(seq 200); do
    import -window root "$work/screen.png"
    box=$(convert "$work/screen.png" -fuzz 12% -fill black +opaque "#a61c1a" -trim \
      -format '%w %h %X %Y' info: 2>/dev/null) || true
    read -r width height x y <<<"$box"
    # The band and the frame line span the window: as wide as it, and high (the compositor may
    # place it partly below the screen's edge).
    if [ "${width:-0}" -eq "$window_width" ] && [ "${height:-0}" -gt 400 ]; then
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
# crop_control NAME CONTROL: a control, as the last screenshot shows it.
crop_control() {
  # shellcheck disable=SC2046
  crop "$1" $(rect "$2")
}
differ() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }

window_at
xdotool mousemove 1200 1000
sleep 0.1
grep -qF "set_title(\"$(window_title)\")" "$work/app.log" || fail "the window's title never reached the compositor"
crop_control readout_before 画板2

# Typing an address: 5 is levers 1 and 3 ON, lever 2 OFF. The compositor takes the pointer's
# move before the click (without the pause it may click where the pointer was, on its panel).
read -r address_x address_y <<<"$(centre 编辑框_地址)"
xdotool mousemove $((WX + address_x)) $((WY + address_y))
sleep 0.1
xdotool click 1
xdotool type --delay 50 "5"
# The compositor may show the new frame a part at a time: the read-out and the levers are looked
# at together until both show the address.
for _ in $(seq 100); do
  window_at
  crop_control readout 画板2
  for i in 1 2 3; do crop_control "lever$i" "开关$i"; done
  [ "$(differ readout readout_before)" != "0" ] && [ "$(differ lever1 lever3)" = "0" ] &&
    [ "$(differ lever1 lever2)" != "0" ] && break
  sleep 0.05
done
[ "$(differ readout readout_before)" != "0" ] || fail "the read-out did not change"
[ "$(differ lever1 lever3)" = "0" ] || fail "levers 1 and 3 differ"
[ "$(differ lever1 lever2)" != "0" ] || fail "levers 1 and 2 look the same"

# The title drag, through the compositor: 60 right, 40 up, at the pace of a hand.
from_x=$WX from_y=$WY
read -r title_x title_y <<<"$(centre 透明标签1)"
xdotool mousemove $((WX + title_x)) $((WY + title_y))
sleep 0.1
xdotool mousedown 1
sleep 0.2
for step in 1 2 3 4 5 6; do
  xdotool mousemove $((from_x + title_x + step * 10)) $((from_y + title_y - step * 40 / 6))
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

xdotool mousemove $((WX + address_x)) $((WY + address_y))
sleep 0.1
xdotool click 1 key Escape
status=0
wait_for_exit || status=$?
if [ "$status" -ne 0 ] && only_unloaded_leaks; then
  echo "wayland: left out, leaks of a module unloaded before exit:"
  grep -h -A2 'leak of' "$work"/sanitizer.*
  status=0
fi
if [ "$status" -ne 0 ]; then
  cat "$work"/sanitizer.* 2>/dev/null >&2 || true
  fail "exit status $status"
fi
echo "wayland: title, typing, drag and Escape through Weston"
