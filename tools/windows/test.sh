#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Windows build's tests under Wine: the unit and window tests through ctest, then the
# program itself on Xvfb, driven as on Linux.
#   tools/windows/test.sh BUILD_FOLDER   (the Wine prefix is BUILD_FOLDER/wine)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
checkout=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
prefix=$build/wine
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# One Wine session for the ctest run: the server stays up between the tests (-p), and a first
# program makes the prefix and starts Wine's own services, so that no test pays for them. The
# tests use Qt's offscreen platform: the session needs no display.
(
  unset DISPLAY WAYLAND_DISPLAY
  wineboot --init >/dev/null 2>&1
  wineserver -p
  "$here/wine.sh" "$prefix" "$build/tests/text_rules_test.exe" --gtest_list_tests >/dev/null
  ctest --test-dir "$build" --output-on-failure --timeout 300 -j 1
) || { wineserver -k || true; exit 1; }
wineserver -k || true
wineserver -w || true

# The program on an X server, with a Wine session of its own whose first process is the
# program itself, so that Wine's desktop process gets that display.
"$checkout/tests/end_to_end.sh" "$here/wine.sh" "$prefix" "$build/quorbit.exe"
wineserver -k || true
