#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window at the scale factors 1, 1.5 and 2: its size scales, and each chosen control
# shows at its layout place scaled, with the same colours as at factor 1 (the mean colour of
# the middle of its rectangle, compared on Xvfb screenshots). At factor 2 the switch and a lit
# digit on the screen are, pixel for pixel, the pictures drawn at twice the size.
#   tests/high_dpi_test.sh PATH/TO/quorbit PATH/TO/res
set -euo pipefail

binary=$1
pictures=$2
source "$(dirname "$0")/xvfb.sh"

# The close button, the switch body, the first and last levers, the read-out, the address
# box, the generate button, the decimal box, the ON legend, the home-page link, the footer and
# the table box.
controls=(图形按钮0 图片框底 开关1 开关8 画板2 编辑框_地址 按钮_制表 编辑框_十进制 图片框2 超级按钮1 标签8 编辑框1)

start_xvfb 2048x1536

# mean_colour IMAGE X Y W H: "r g b" of the middle half of the rectangle.
mean_colour() {
  convert "$1" -crop "$4x$5+$2+$3" +repage \
    -format '%[fx:int(255*mean.r+0.5)] %[fx:int(255*mean.g+0.5)] %[fx:int(255*mean.b+0.5)]' info:
}

# differing_pixels A B: how many pixels of two pictures of one size differ.
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# At factor 2, with the window at X, Y: the address 137 (switches 1, 4 and 8 ON) shows the
# switch body with its levers, and the read-out "137", exactly as the doubled pictures draw them.
check_doubled_pictures() {
  focus_window "$window"
  local ax ay bx by lx ly rx ry
  read -r ax ay <<<"$(centre 编辑框_地址)"
  read -r bx by _ _ <<<"$(rect 图片框底)"
  read -r rx ry _ _ <<<"$(rect 画板2)"
  xdotool mousemove $((X + 2 * ax)) $((Y + 2 * ay)) click 1
  xdotool type --delay 30 137
  local want
  want=$(for i in 1 2 3 4 5 6 7 8; do
    case $i in 1 | 4 | 8) lever=on ;; *) lever=off ;; esac
    read -r lx ly _ _ <<<"$(rect "开关$i")"
    echo "$pictures/lever_$lever@2x.jpg -geometry +$((2 * (lx - bx)))+$((2 * (ly - by))) -composite"
  done)
  # shellcheck disable=SC2086
  convert "$pictures/switch_body@2x.jpg" $want "$work/want_switch.png"
  # The read-out's drawing area starts inside its frame line; the digit "3" is its second cell
  # of 40 x 54, of which the area shows 52 rows.
  convert "$pictures/lit_digit_strip@2x.jpg" -crop 80x104+240+0 +repage "$work/want_digit.png"
  local switch digit
  for _ in $(seq 50); do
    import -window root "$work/shot2.png"
    convert "$work/shot2.png" -crop "456x202+$((X + 2 * bx))+$((Y + 2 * by))" +repage "$work/switch.png"
    convert "$work/shot2.png" -crop "80x104+$((X + 2 * (rx + 41)))+$((Y + 2 * (ry + 1)))" +repage \
      "$work/digit.png"
    switch=$(differing_pixels "$work/switch.png" "$work/want_switch.png")
    digit=$(differing_pixels "$work/digit.png" "$work/want_digit.png")
    [ "$switch" = 0 ] && [ "$digit" = 0 ] && break
    sleep 0.1
  done
  [ "$switch" = 0 ] || fail "factor 2: the switch differs from the doubled pictures in $switch pixels"
  [ "$digit" = 0 ] || fail "factor 2: the digit 3 differs from the doubled strip in $digit pixels"
  echo "factor 2: the switch and the digit are the doubled pictures, pixel for pixel"
}

declare -A reference
for factor in 1 1.5 2; do
  QT_SCALE_FACTOR=$factor "$binary" >"$work/app.log" 2>&1 &
  app_pid=$!
  wait_for_window
  wait_for_drawn "$factor"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  read -r _ _ w h <<<"$(rect 窗口)"
  want_w=$(awk -v f="$factor" -v w="$w" 'BEGIN { printf "%d", w * f + 0.5 }')
  want_h=$(awk -v f="$factor" -v h="$h" 'BEGIN { printf "%d", h * f + 0.5 }')
  [ "$WIDTH" -eq "$want_w" ] && [ "$HEIGHT" -eq "$want_h" ] ||
    fail "factor $factor: window ${WIDTH}x$HEIGHT, expected ${want_w}x$want_h"
  import -window root "$work/shot.png"
  for name in "${controls[@]}"; do
    read -r x y w h <<<"$(rect "$name")"
    read -r cx cy cw ch < <(awk -v f="$factor" -v X="$X" -v Y="$Y" -v x="$x" -v y="$y" \
      -v w="$w" -v h="$h" 'BEGIN {
        printf "%d %d %d %d\n", X + (x + w / 4) * f, Y + (y + h / 4) * f, w / 2 * f, h / 2 * f }')
    colour=$(mean_colour "$work/shot.png" "$cx" "$cy" "$cw" "$ch")
    if [ "$factor" = 1 ]; then
      reference[$name]=$colour
      continue
    fi
    read -r r g b <<<"$colour"
    read -r r1 g1 b1 <<<"${reference[$name]}"
    for d in $((r - r1)) $((g - g1)) $((b - b1)); do
      [ "${d#-}" -le 24 ] || fail "factor $factor: $name shows ($colour), at factor 1 (${reference[$name]})"
    done
  done
  [ "$factor" = 2 ] && check_doubled_pictures
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  echo "factor $factor: ${WIDTH}x$HEIGHT, ${#controls[@]} controls in place"
done
echo "high DPI: all checks passed"
