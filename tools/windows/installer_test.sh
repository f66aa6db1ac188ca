#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer under Wine, as a user runs it without questions (/S): the program, its licence
# and read-me land in Program Files\Quorbit, the Start menu gets its entry; the uninstaller
# removes all of it, and the program's folder with it.
#   tools/windows/installer_test.sh BUILD_FOLDER   (in a new Wine prefix, BUILD_FOLDER/wine-installer)
set -euo pipefail

build=$(cd "$1" && pwd)
source "$(dirname "$0")/wine.sh" "$build/wine-installer"
unset DISPLAY WAYLAND_DISPLAY
installer=$(ls "$build"/quorbit-*-win64.exe)
drive=$WINEPREFIX/drive_c
folder="$drive/Program Files/Quorbit"

fail() {
  echo "FAIL: $*" >&2
  wineserver -k 2>/dev/null || true
  exit 1
}
# registry_keys: those of the installer's keys that exist.
registry_keys() {
  local key
  for key in 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorbit' \
    'HKLM\Software\Quorbit' 'HKCU\Software\Quorbit'; do
    if wine reg query "$key" >/dev/null 2>&1; then echo "$key"; fi
  done
}
# The Start-menu entries of every user and of the one user.
menu_entries() {
  find "$drive/ProgramData/Microsoft/Windows/Start Menu" "$drive/users" -iname '*quorbit*' 2>/dev/null |
    grep -i "start menu" || true
}

rm -rf "$WINEPREFIX"
wine "$installer" /S
wineserver -w
for file in quorbit.exe quorbit-cli.exe quorbit-paper.exe LICENSE.txt README.txt; do
  [ -f "$folder/$file" ] || fail "the installer left no $file in Program Files\\Quorbit"
done
cmp -s "$folder/quorbit.exe" "$build/quorbit.exe" || fail "the installed program differs from the built one"
[ -n "$(menu_entries)" ] || fail "no Start-menu entry"
[[ "$(registry_keys)" == *Uninstall* ]] || fail "the program is not listed among the installed programs"
echo "installed: $(ls "$folder" | xargs), Start menu: $(menu_entries | sed "s|$drive/||" | xargs)"

uninstaller=$(ls "$folder"/*.exe | grep -v '/quorbit\(-cli\)\?\.exe$' | head -n 1)
[ -n "$uninstaller" ] || fail "no uninstaller in Program Files\\Quorbit"
wine "$uninstaller" /S
wineserver -w
[ ! -e "$folder" ] || fail "the uninstaller left $(ls -A "$folder" | xargs) in Program Files\\Quorbit"
[ -z "$(menu_entries)" ] || fail "the uninstaller left $(menu_entries)"
[ -z "$(registry_keys)" ] || fail "the uninstaller left the registry keys $(registry_keys | tr '\n' ' ')"
wineserver -k 2>/dev/null || true
echo "installer: installed and uninstalled, nothing left"
