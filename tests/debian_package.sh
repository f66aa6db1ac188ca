#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package that `./quorbit.sh package` made in build/package, as a distribution checks
# it: built a second time from the same commit in another folder (the bytes must agree), then
# lintian (no error, no warning, pedantic), the AppStream metainfo (appstreamcli, without the
# network: the maker's host is not on it) and the desktop entry (desktop-file-validate).
#   tests/debian_package.sh
set -euo pipefail
cd "$(dirname "$0")/.."

deb=$(ls build/package/quorbit_*.deb)
# The second tree lies on the same file system as the first: CPack counts the size of each
# folder in Installed-Size, and a folder's size differs between file systems (ext4 and tmpfs).
mkdir -p build
work=$(mktemp -d -p "$PWD/build")
trap 'rm -rf "$work"' EXIT

# The second build: a copy of the tree at another path, as a second clone would be.
git ls-files -z | tar --null -T - -cf - | (mkdir "$work/tree" && tar -xf - -C "$work/tree")
cp -r .git "$work/tree/.git"
(cd "$work/tree" && ./quorbit.sh package >/dev/null)
cmp "$deb" "$work/tree/$deb" || { echo "FAIL: two builds of the package differ" >&2; exit 1; }

lintian -E --pedantic --fail-on error,warning "$deb"
dpkg-deb -x "$deb" "$work/root"
appstreamcli validate --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$work/root/usr/share/applications/quorbit.desktop"
echo "debian package: $(basename "$deb") reproducible, lintian, appstream and desktop entry clean"
