# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the scripts that drive the real binary on Xvfb; source it, then call
# start_xvfb SIZE and wait_for_window. It makes $work, a folder removed at exit together
# with the X server and the program started as $app_pid.

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# start_xvfb WIDTHxHEIGHT: an X server on a free display (Xvfb writes its number to the
# pipe), with a home of its own so that nothing lands in the real one. Without -noreset the
# server resets whenever its last client leaves, and a client connecting then is refused.
start_xvfb() {
  mkfifo "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local number
  read -r -t 10 number <"$work/display" || fail "Xvfb did not start"
  export DISPLAY=":$number" QT_QPA_PLATFORM=xcb HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
  mkdir -p "$HOME"
}

# wait_for_window: sets $window to the main window once it is mapped (a loaded machine may
# take a while to start it).
wait_for_window() {
  window=""
  for _ in $(seq 300); do
    if [ -n "$app_pid" ] && ! kill -0 "$app_pid" 2>/dev/null; then break; fi
    window=$(xdotool search --name '^Quorbit v1\.4$' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && xdotool getwindowgeometry "$window" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  if [ -f "$work/app.log" ]; then cat "$work/app.log" >&2; fi
  if [ -n "$app_pid" ] && ! kill -0 "$app_pid" 2>/dev/null; then fail "the program ended at start"; fi
  fail "no window titled 'Quorbit v1.4'"
}

# focus_window ID: gives the window the keyboard focus (there is no window manager to do it)
# and waits until the X server reports it there, so that keys sent next reach it.
focus_window() {
  local focus=""
  for _ in $(seq 100); do
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    focus=$(xdotool getwindowfocus -f 2>/dev/null) || true
    [ "$focus" = "$1" ] && return 0
    sleep 0.05
  done
  fail "window $1 never got the keyboard focus (it is with $focus)"
}

# wait_for_drawn [SCALE]: until the first frame of the window is on the screen: a point of the
# body left of the groups shows the body colour.
wait_for_drawn() {
  local scale=${1:-1} x y pixel=""
  eval "$(xdotool getwindowgeometry --shell "$window")"
  x=$(awk -v s="$scale" -v left="$X" 'BEGIN { printf "%d", left + 10 * s }')
  y=$(awk -v s="$scale" -v top="$Y" 'BEGIN { printf "%d", top + 300 * s }')
  for _ in $(seq 200); do
    pixel=$(import -window root -crop "1x1+$x+$y" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -n 1) || true
    [ "$pixel" = "#ECECEC" ] && return 0
    sleep 0.05
  done
  fail "the window was never drawn (body pixel $pixel)"
}

# wait_for_title TITLE: the id of a window of the program with that title, once it shows.
wait_for_title() {
  for _ in $(seq 100); do
    local id
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1) || true
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  fail "no window titled '$1'"
}

# wait_for_gone TITLE: until no window with that title is left.
wait_for_gone() {
  for _ in $(seq 200); do
    xdotool search --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  fail "the window titled '$1' stayed"
}

# wait_for_exit: the status of $app_pid once it has ended by itself.
wait_for_exit() {
  for _ in $(seq 50); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      local status=0
      wait "$app_pid" || status=$?
      app_pid=""
      return "$status"
    fi
    sleep 0.1
  done
  fail "the program did not end"
}
