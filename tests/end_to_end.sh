#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real binary on a real X server (Xvfb, no window manager), driven with xdotool as a
# person would: the window opens centred, the title drags it, the rest of the band does not;
# an address typed sets the levers and the read-out; the initial table is copied and saved
# (into a folder with a Chinese name) byte for byte; Escape ends the program with status 0, and
# no graphics driver was started.
#   tests/end_to_end.sh COMMAND...   (PATH/TO/quorbit, or the Windows program through Wine)
set -euo pipefail

data=$(cd "$(dirname "$0")/data" && pwd)
source "$(dirname "$0")/xvfb.sh"
start_xvfb 1024x768

"$@" >"$work/app.log" 2>&1 &
app_pid=$!

wait_for_window

geometry() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

# Waits until the window stands at the given place, or fails with what it shows.
expect_at() {
  for _ in $(seq 50); do
    geometry
    [ "$X" -eq "$1" ] && [ "$Y" -eq "$2" ] && return 0
    sleep 0.1
  done
  fail "$3: window at $X,$Y, expected $1,$2"
}

# The window's size and the middle of a 1024x768 screen.
read -r _ _ want_w want_h <<<"$(rect 窗口)"
left=$(((1024 - want_w) / 2)) top=$(((768 - want_h) / 2))
expect_at "$left" "$top" "centred on a 1024x768 screen"
geometry
[ "$WIDTH" -eq "$want_w" ] && [ "$HEIGHT" -eq "$want_h" ] ||
  fail "size ${WIDTH}x$HEIGHT, expected ${want_w}x$want_h"
[ "$(xdotool getwindowname "$window")" = "$(window_title)" ] || fail "title"
wait_for_drawn
focus_window "$window"

# Drag by the title label: 60 right, 40 down, at the pace of a hand (a drag has no signal
# to wait for until it ends).
read -r title_x title_y <<<"$(on 透明标签1)"
xdotool mousemove "$title_x" "$title_y" mousedown 1
sleep 0.2
for step in 1 2 3 4 5 6; do
  xdotool mousemove $((title_x + step * 10)) $((title_y + step * 40 / 6))
  sleep 0.05
done
xdotool mouseup 1
expect_at $((left + 60)) $((top + 40)) "dragged by the title"

# A press on the band right of the title label moves nothing.
read -r tx ty tw _ <<<"$(rect 透明标签1)"
xdotool mousemove $((X + tx + tw + 2)) $((Y + ty + 1)) mousedown 1
sleep 0.1
xdotool mousemove $((X + tx + tw - 64)) $((Y + ty + 57))
sleep 0.1
xdotool mouseup 1
# That nothing moved can only be seen after a while.
sleep 0.3
geometry
[ "$X" -eq $((left + 60)) ] && [ "$Y" -eq $((top + 40)) ] ||
  fail "a press beside the title moved the window to $X,$Y"

# mean SHOT X Y W H CHANNEL: the mean of a colour channel (r, g, b or intensity) of a rectangle
# of the window, 0 to 1000.
mean() {
  convert "$1" -crop "$4x$5+$((X + $2))+$((Y + $3))" +repage \
    -format "%[fx:int(1000*mean.$6+0.5)]" info:
}
# lever_state SHOT I: "on" when the upper half of lever I shows its knob, else "off".
lever_state() {
  local light x y
  read -r x y _ _ <<<"$(rect "开关$2")"
  light=$(mean "$1" $((x + 8)) $((y + 5)) 11 16 intensity)
  if [ "$light" -gt 840 ]; then echo on; else echo off; fi
}
# readout SHOT: the red of the read-out's three cells, inside its frame line.
readout() {
  local x y w h
  read -r x y w h <<<"$(rect 画板2)"
  echo "$(mean "$1" $((x + 1)) $((y + 1)) 40 $((h - 2)) r)" \
    "$(mean "$1" $((x + 41)) $((y + 1)) 40 $((h - 2)) r)" \
    "$(mean "$1" $((x + 81)) $((y + 1)) $((w - 82)) $((h - 2)) r)"
}

# An address typed into the address box: 12 is switches 3 and 4 ON, the read-out shows 012.
xdotool mousemove $(on 编辑框_地址) click 1
import -window root "$work/before.png"
xdotool type --delay 50 "12"
want="off off on on off off off off"
for _ in $(seq 50); do
  import -window root "$work/typed.png"
  levers=$(for i in 1 2 3 4 5 6 7 8; do lever_state "$work/typed.png" "$i"; done | xargs)
  [ "$levers" = "$want" ] && break
  sleep 0.1
done
[ "$levers" = "$want" ] || fail "levers after typing 12: $levers, expected $want"
read -r -a dark <<<"$(readout "$work/before.png")"
read -r -a lit <<<"$(readout "$work/typed.png")"
for cell in 0 1 2; do
  [ "${lit[$cell]}" -gt $((dark[cell] + 20)) ] ||
    fail "read-out cell $((cell + 1)) not lit (red ${dark[$cell]} before, ${lit[$cell]} after)"
done

# The initial table, generated, copied and saved: exactly the bytes of the shipped file.
xdotool mousemove $(on 按钮_制表) click 1
xdotool mousemove $(on 按钮_复制) click 1
message=$(wait_for_title "提示")
iconv -f GBK -t UTF-8 "$data/initial_table.txt" | tr -d '\r' >"$work/want.txt"
xclip -o -selection clipboard | tr -d '\r' >"$work/clipboard.txt"
cmp -s "$work/clipboard.txt" "$work/want.txt" || fail "the clipboard does not hold the table"
# Its text is as black as the window's own: drawn in the dialog font, not in a system font
# that lacks Chinese (a fallback Ming face reads grey).
ink=$(
  eval "$(xdotool getwindowgeometry --shell "$message")"
  import -window root "$work/message.png"
  convert "$work/message.png" -crop "${WIDTH}x$((HEIGHT / 2))+$X+$Y" +repage -threshold 35% \
    -format '%[fx:int(1000*(1-mean))]' info:
)
[ "$ink" -ge 7 ] || fail "the message's text is pale ($ink per mille of dark pixels)"
focus_window "$message"
xdotool key Return
wait_for_gone "提示"
mkdir "$work/编码表"
xdotool mousemove $(on 按钮_保存) click 1
dialog=$(wait_for_title "另存为")
focus_window "$dialog"
# Pasted: xdotool cannot type characters the keyboard map lacks. A program under Wine is
# given the path as Windows names it (QUORBIT_E2E_WINE set).
path="$work/编码表/table.txt"
if [ -n "${QUORBIT_E2E_WINE:-}" ]; then path=$(winepath -w "$path" 2>/dev/null); fi
printf '%s' "$path" | xclip -selection clipboard
xdotool key ctrl+a ctrl+v Return
wait_for_gone "另存为"
for _ in $(seq 50); do [ -s "$work/编码表/table.txt" ] && break; sleep 0.1; done
cmp "$work/编码表/table.txt" "$data/initial_table.txt" || fail "the saved file differs from the table"

# Escape, typed into the focused address box, ends the program with status 0.
focus_window "$window"
xdotool mousemove $(on 编辑框_地址) click 1
xdotool key Escape
status=0
wait_for_exit || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
# A window that draws in software starts no graphics driver: none left a shader cache.
cache=$(find "$HOME" -name mesa_shader_cache 2>/dev/null | head -n 1)
[ -z "$cache" ] || fail "a graphics driver was started: $cache"
echo "end-to-end: all checks passed"
