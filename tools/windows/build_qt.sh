#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a static Qt base module for 64-bit Windows from Debian's own qt6-base source, of
# the same version as the build machine's Qt (whose moc, rcc and uic the cross build uses),
# and prints the folder it is installed in.
#   tools/windows/build_qt.sh        (QUORBIT_WINDOWS_CACHE: where the source, the build and
#                                      the installed Qt go; default: the checkout's sibling cache/)
# A second run with the same Qt version, options and toolchain file reuses the installed Qt.
# Then, for the program:
#   cmake -S . -B <build> -G Ninja -DCMAKE_TOOLCHAIN_FILE=tools/windows/mingw-toolchain.cmake \
#     -DCMAKE_PREFIX_PATH=<printed folder> -DQT_HOST_PATH=/usr -DQUORBIT_TESTS=OFF \
#     -DQUORBIT_BENCH=OFF -DCMAKE_EXE_LINKER_FLAGS=-static
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
checkout=$(cd "$here/../.." && pwd)
toolchain=$here/mingw-toolchain.cmake
cache=${QUORBIT_WINDOWS_CACHE:-$(dirname "$checkout")/cache}
jobs=${QUORBIT_WINDOWS_JOBS:-2}

say() { echo "build_qt: $*" >&2; }

packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 ninja-build cmake dpkg-dev patch
  qt6-base-dev qt6-base-dev-tools)
source "$checkout/tools/packages.sh"

# The source is fetched through an apt configuration of this script's own, kept in the cache
# folder: its source entries are the machine's Debian archive entries turned into deb-src ones,
# and its package lists and downloads stay there. Nothing under /etc/apt changes, and the
# system's package lists never see these entries.
apt_dir=$cache/apt
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=$(id -un)"
)

write_source_entries() {
  local codename
  codename=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release | tr -d '"')
  [ -n "$codename" ] || { say "cannot tell the Debian release"; exit 1; }
  local one_line=() stanzas=() f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    case $f in
      *.sources) stanzas+=("$f") ;;
      *) one_line+=("$f") ;;
    esac
  done
  # Only the release's own suites of a Debian archive: other vendors' lists may carry no
  # sources at all, and then the update fails.
  local deb822='' lines=''
  if [ ${#stanzas[@]} -gt 0 ]; then
    deb822=$(awk -v rel="$codename" '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && uris ~ /debian/ && suites_ok && enabled) {
          printf "%sTypes: deb-src\n%s", sep, body; sep = "\n"
        }
        types = ""; uris = ""; body = ""; suites_ok = 0; enabled = 1
      }
      BEGIN { enabled = 1 }
      /^[[:space:]]*#/ { next }
      /^[[:space:]]*$/ { flush(); next }
      {
        field = $1; sub(/:$/, "", field); value = $0; sub(/^[^:]*:[[:space:]]*/, "", value)
        if (field == "Types") { types = value; next }
        if (field == "Enabled" && value == "no") enabled = 0
        if (field == "URIs") uris = value
        if (field == "Suites") {
          suites_ok = 1; n = split(value, s, /[[:space:]]+/)
          for (i = 1; i <= n; i++) if (index(s[i], rel) != 1) suites_ok = 0
        }
        body = body $0 "\n"
      }
      END { flush() }' "${stanzas[@]}")
  fi
  if [ ${#one_line[@]} -gt 0 ]; then
    lines=$(awk -v rel="$codename" '
      $1 == "deb" {
        i = 2; if ($2 ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
        if ($i ~ /debian/ && index($(i + 1), rel) == 1) { sub(/^deb/, "deb-src"); print }
      }' "${one_line[@]}")
  fi
  [ -n "$deb822$lines" ] || { say "found no Debian archive entry to take sources from"; exit 1; }
  rm -rf "$apt_dir"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : >"$apt_dir/sources.list"
  if [ -n "$lines" ]; then printf '%s\n' "$lines" >"$apt_dir/sources.list"; fi
  if [ -n "$deb822" ]; then printf '%s\n' "$deb822" >"$apt_dir/sources.list.d/debian-src.sources"; fi
}

install_missing "${packages[@]}"

# The cross-built Qt must be the build machine's version to the patch: its moc, rcc and uic
# write the code the cross-built libraries read.
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
upstream=${qt_version#*:}
upstream=${upstream%%+*}
upstream=${upstream%%-*}
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

# Static, with the runtime inside, and only what the program needs from the base module
# (printing included, for the planner's print dialog and preview).
# No wintab in Debian's source: no tablet events. Direct2D 1.1 off, the rest of Direct2D
# stays: without it the platform plugin's font database does not link.
options=(
  -static -static-runtime -release -nomake examples -nomake tests
  -no-opengl -no-dbus -no-icu -no-zstd -no-vulkan
  -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype -qt-doubleconversion
  -gif -ico
  -no-feature-sql -no-feature-network -no-feature-concurrent -no-feature-xml
  -no-feature-androiddeployqt -no-feature-tabletevent
  -no-feature-direct2d1_1 -no-feature-settings
)
# No QSettings: Qt's own dialogs would otherwise keep their state in the registry. Two files
# of the Windows parts read the registry through it without asking whether it is built; the
# patches beside this script guard them.
patches=("$here"/*.patch)

key=$( {
  echo "$qt_version"
  printf '%s\n' "${options[@]}"
  sha256sum <"$toolchain"
  cat "${patches[@]}"
} | sha256sum | cut -c1-12)
prefix=$cache/qt6-windows-$upstream-$key
build=$cache/qt6-windows-build-$key
done_mark=$prefix/.installed

if [ -f "$done_mark" ]; then
  say "Qt $qt_version for Windows is installed already"
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache/src"
source_dir=$cache/src/qt6-base-$qt_version
if [ ! -f "$source_dir/.extracted" ]; then
  write_source_entries
  say "fetching the qt6-base $qt_version source"
  apt-get "${apt_options[@]}" update >&2
  rm -rf "$source_dir" "$source_dir.tmp"
  mkdir -p "$source_dir.tmp"
  (cd "$source_dir.tmp" && apt-get "${apt_options[@]}" source "qt6-base=$qt_version" >&2)
  # One folder holds the unpacked tree, next to the downloaded files.
  unpacked=$(find "$source_dir.tmp" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')
  if [ -z "$unpacked" ] || [ ! -x "$unpacked/configure" ]; then
    say "found no unpacked source in $source_dir.tmp"
    exit 1
  fi
  mv "$unpacked" "$source_dir"
  rm -rf "$source_dir.tmp"
  touch "$source_dir/.extracted"
fi

# The build's own copy of the source, with the patches applied; the unpacked source stays
# as it came.
patched=$cache/src/qt6-base-$qt_version-$key
if [ ! -f "$patched/.patched" ]; then
  rm -rf "$patched" "$patched.tmp"
  cp -a "$source_dir" "$patched.tmp"
  for p in "${patches[@]}"; do
    say "applying $(basename "$p")"
    patch -d "$patched.tmp" -p1 --forward --quiet <"$p" >&2
  done
  mv "$patched.tmp" "$patched"
  touch "$patched/.patched"
fi

elapsed() { echo $(($(date +%s) - $1)) s; }

# Configure always in an empty folder: configuring over an old build ignores new feature
# switches. A finished configure is marked, so an interrupted build goes on where it stopped.
if [ ! -f "$build/.configured" ]; then
  rm -rf "$build" "$prefix"
  mkdir -p "$build"
  say "configuring in $build"
  start=$(date +%s)
  (cd "$build" && nice -n 19 "$patched/configure" -prefix "$prefix" \
    -qt-host-path /usr "${options[@]}" -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake" >&2)
  say "configured in $(elapsed "$start")"
  touch "$build/.configured"
fi

say "building with $jobs jobs"
start=$(date +%s)
nice -n 19 cmake --build "$build" --parallel "$jobs" >&2
say "built in $(elapsed "$start")"

start=$(date +%s)
rm -rf "$prefix"
nice -n 19 cmake --install "$build" >&2
say "installed in $(elapsed "$start"): $(du -sh "$prefix" | cut -f1)"
echo "$qt_version $key" >"$done_mark"
echo "$prefix"
