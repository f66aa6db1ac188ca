# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the scripts that drive the real binary on Xvfb; source it, then call
# start_xvfb SIZE and wait_for_window. It makes $work, a folder removed at exit together
# with the X server and the program started as $app_pid. The window's title and the places
# of its controls come from the layout, through the program tests/window_places.cc builds
# ($QUORBIT_PLACES names it): `rect NAME`, `centre NAME`, `window_title`.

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
  # The cache folder named too: a graphics driver under Wine would otherwise find the real home.
  export DISPLAY=":$number" QT_QPA_PLATFORM=xcb HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_CACHE_HOME="$work/home/.cache"
  mkdir -p "$HOME"
}

# places: the file of the window's places, written by the places program on first use.
places() {
  if [ ! -s "$work/places" ]; then
    [ -x "${QUORBIT_PLACES:-}" ] || fail "QUORBIT_PLACES must name the window_places program"
    QT_QPA_PLATFORM=offscreen "$QUORBIT_PLACES" >"$work/places.tmp" || fail "window_places failed"
    mv "$work/places.tmp" "$work/places"
  fi
  echo "$work/places"
}

# rect NAME: "LEFT TOP WIDTH HEIGHT" of a control in window coordinates, by its layout name
# ("窗口" is the window, "开关1" to "开关8" the levers).
rect() {
  local file
  file=$(places) || exit 1
  awk -v name="$1" '$1 == name { print $2, $3, $4, $5; found = 1 } END { exit !found }' "$file" ||
    fail "no control named $1"
}

# centre NAME: "X Y", the middle of a control in window coordinates.
centre() {
  local x y w h place
  place=$(rect "$1") || exit 1
  read -r x y w h <<<"$place"
  echo "$((x + w / 2)) $((y + h / 2))"
}

# on NAME: "X Y", the middle of a control on the screen, with the window at $X, $Y.
on() {
  local x y middle
  middle=$(centre "$1") || exit 1
  read -r x y <<<"$middle"
  echo "$((X + x)) $((Y + y))"
}

# window_title: the main window's title.
window_title() {
  local file
  file=$(places) || exit 1
  sed -n 's/^title //p' "$file"
}

# title_pattern: the main window's title as an xdotool search pattern that matches it alone.
title_pattern() {
  local title
  title=$(window_title) || exit 1
  echo "^$(sed 's/[][\\.^$*+?(){}|]/\\&/g' <<<"$title")\$"
}

# wait_for_window: sets $window to the main window once it is mapped (a loaded machine may
# take a while to start it), and $X, $Y, $WIDTH and $HEIGHT to its geometry.
wait_for_window() {
  local pattern
  pattern=$(title_pattern) || exit 1
  window=""
  for _ in $(seq 300); do
    if [ -n "$app_pid" ] && ! kill -0 "$app_pid" 2>/dev/null; then break; fi
    window=$(xdotool search --name "$pattern" 2>/dev/null | head -n 1) || true
    if [ -n "$window" ] && xdotool getwindowgeometry "$window" >/dev/null 2>&1; then
      eval "$(xdotool getwindowgeometry --shell "$window")"
      return 0
    fi
    sleep 0.1
  done
  if [ -f "$work/app.log" ]; then cat "$work/app.log" >&2; fi
  if [ -n "$app_pid" ] && ! kill -0 "$app_pid" 2>/dev/null; then fail "the program ended at start"; fi
  fail "no window titled '$(window_title)'"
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
# body left of the table's group, halfway down it, shows the body colour.
wait_for_drawn() {
  local scale=${1:-1} x y pixel="" gx gy gw gh
  eval "$(xdotool getwindowgeometry --shell "$window")"
  read -r gx gy gw gh <<<"$(rect 分组框2)"
  x=$(awk -v s="$scale" -v left="$X" -v at="$((gx / 2))" 'BEGIN { printf "%d", left + at * s }')
  y=$(awk -v s="$scale" -v top="$Y" -v at="$((gy + gh / 2))" 'BEGIN { printf "%d", top + at * s }')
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
