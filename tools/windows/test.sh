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
source "$here/wine.sh" "$prefix"

# One Wine session for the ctest run: the server stays up between the tests (-p), and a first
# program makes the prefix (if new) and starts Wine's own desktop process, so that no test
# pays for them. (Not "wineboot --init": on a prefix that exists, it leaves Wine's set-up
# running, and every later program waits for it.) That first program must have a display: without one, every later program that draws
# waits seconds for a desktop that never comes. The tests themselves draw on Qt's offscreen
# platform.
# Whatever is left of an earlier session ends first.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
mkfifo "$build/xvfb-display.$$"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$build/xvfb-display.$$" >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 number <"$build/xvfb-display.$$" || { echo "Xvfb did not start" >&2; exit 1; }
rm -f "$build/xvfb-display.$$"
end_session() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap end_session EXIT
(
  export DISPLAY=:$number
  unset WAYLAND_DISPLAY
  # The server is started persistent first (in the prefix's folder, made if new); the first
  # program then makes the prefix if needed.
  mkdir -p "$prefix"
  wineserver -p
  "$here/wine.sh" "$prefix" "$build/text_rules_test.exe" --gtest_list_tests >/dev/null
  ctest --test-dir "$build" --output-on-failure --timeout 300 -j 1
  # The PDF drawn under Wine against the Linux build's (its program: QUORBIT_LINUX_CLI).
  if [ -n "${QUORBIT_LINUX_CLI:-}" ]; then "$here/paper_compare.sh" "$build" "$QUORBIT_LINUX_CLI"; fi
)
end_session

# The programs import only Windows' own libraries: each DLL they name is one of the system's
# (those Wine puts in its system folder), or one of Windows' API sets (api-ms-win-*).
for program in quorbit quorbit-cli quorbit-paper; do
  x86_64-w64-mingw32-objdump -p "$build/$program.exe" | sed -n 's/^\s*DLL Name: //p' |
    while read -r dll; do
      case $dll in api-ms-win-*) continue ;; esac
      [ -n "$(find "$prefix/drive_c/windows/system32" -maxdepth 1 -iname "$dll" -print -quit)" ] ||
        { echo "FAIL: $program.exe imports $dll, which is not the system's" >&2; exit 1; }
    done
done

# The program on an X server, with a Wine session of its own whose first process is the
# program itself, so that Wine's desktop process gets that display.
QUORBIT_E2E_WINE=1 "$checkout/tests/end_to_end.sh" "$here/wine.sh" "$prefix" "$build/quorbit.exe"
