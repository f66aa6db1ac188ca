#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real binary on Xvfb with a session bus and the AT-SPI bus, accessibility switched on as
# a screen reader switches it on, and a real AT-SPI client (python3-gi's Atspi) reading and
# pressing its controls.
#   tests/accessibility_test.sh PATH/TO/quorbit
set -euo pipefail

binary=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
start_xvfb 1024x768

export binary here
dbus-run-session -- bash -c '
  set -euo pipefail
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  launcher=$!
  # What a screen reader does when it starts: tell applications to expose themselves.
  for _ in $(seq 100); do
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
      --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<true>" \
      >/dev/null 2>&1 && break
    sleep 0.05
  done
  "$binary" >/dev/null 2>&1 &
  app=$!
  status=0
  /usr/bin/python3 "$here/accessibility_client.py" || status=$?
  kill "$app" "$launcher" 2>/dev/null || true
  exit "$status"
' 2> >(grep -v "fd limit\|dbus-daemon" >&2)
