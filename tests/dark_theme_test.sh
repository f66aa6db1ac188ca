#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's colours are its layout's: on a dark desktop (GNOME with Adwaita's dark theme,
# through Qt's GTK platform theme) it looks exactly as it does on a plain X server. Two
# screenshots of the real binary on Xvfb, compared pixel by pixel.
#   tests/dark_theme_test.sh PATH/TO/quorbit
set -euo pipefail

binary=$1
source "$(dirname "$0")/xvfb.sh"
start_xvfb 1024x768

# screenshot FILE [ENV...]: the window as it first shows, run with the environment given.
screenshot() {
  local file=$1
  shift
  env "$@" "$binary" >"$work/app.log" 2>&1 &
  app_pid=$!
  wait_for_window
  wait_for_drawn
  focus_window "$window"
  import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage -strip "$file"
  xdotool key Escape
  wait_for_exit || { cat "$work/app.log" >&2; fail "exit status $?"; }
}

screenshot "$work/plain.png"
screenshot "$work/dark.png" XDG_CURRENT_DESKTOP=GNOME GTK_THEME=Adwaita:dark QT_QPA_PLATFORMTHEME=gtk3
differing=$(compare -metric AE "$work/plain.png" "$work/dark.png" "$work/diff.png" 2>&1) || true
[ "$differing" = "0" ] || fail "$differing pixels differ under the dark theme"
echo "dark theme: the window is the same, pixel for pixel"
