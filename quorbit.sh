#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Set up, build and run Quorbit, or build and run every test.
#   ./quorbit.sh run    install what is missing, build, start the program
#   ./quorbit.sh test   install what is missing, build (warnings are errors), run every test
#   ./quorbit.sh linux-tests  the same without the Windows stage
#   ./quorbit.sh package  install what is missing, build, make the Debian package
#   ./quorbit.sh windows  the same for Windows: quorbit.exe, its tests under Wine, the zip
#                         and the installer (Qt for Windows is built from Debian's source once)
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  git cmake ninja-build g++ pkg-config clang-format procps
  qt6-base-dev libgl-dev libxkbcommon-dev libx11-dev libxdamage-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  fonts-noto-cjk fonts-arphic-uming fonts-droid-fallback qt6-translations-l10n qt6-gtk-platformtheme
  xvfb xauth xdotool xclip dbus-x11 x11-utils imagemagick poppler-utils dpkg-dev desktop-file-utils
  clang libclang-rt-14-dev
  lintian appstream
  at-spi2-core dbus-daemon libglib2.0-bin python3-gi gir1.2-atspi-2.0
  weston qt6-wayland
  cups printer-driver-cups-pdf
)

# The Windows build's own: Wine to run its tests, NSIS for the installer (tools/windows/build_qt.sh
# installs the compilers).
windows_packages=(wine wine64 nsis)

# install_missing PACKAGE...: installs those not installed yet.
source tools/packages.sh

# Every way the project is built is a preset of CMakePresets.json; configuring again is a
# quick cache check.
build() {
  cmake --preset "$1" --log-level=WARNING >/dev/null
  cmake --build --preset "$1"
}

# The Debian package in build/package. Hardened as Debian builds its packages (stack protector,
# fortified functions, full RELRO with immediate binding), and reproducible: every time stamp is
# the last commit's. In a subshell, so that its settings end with it.
package() (
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || echo 0)
  export SOURCE_DATE_EPOCH QT_RCC_SOURCE_DATE_OVERRIDE=$SOURCE_DATE_EPOCH
  # From scratch: an incremental build would keep pieces stamped with an earlier commit.
  rm -rf build/package
  cmake --preset package --log-level=WARNING \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
  cmake --build --preset package
  (cd build/package && cpack -G DEB >/dev/null)
  ls build/package/quorbit_*.deb
)

# Every test of the Linux builds, in this order.
linux_tests() {
  # The formatter's output is the style.
  git ls-files -z '*.cc' '*.h' | xargs -0 clang-format --dry-run --Werror
  # The optimised build, then the same suite under the address and UB sanitizers.
  local preset
  for preset in default asan; do
    build "$preset"
    ctest --preset "$preset"
  done
  # The fuzz targets (clang, libFuzzer), each for a bounded time.
  build fuzz
  ctest --preset fuzz
  # The Debian package, then a second one built in a copy of the tree (the two must agree),
  # checked as a distribution would.
  package
  tests/debian_package.sh
}

# A digest of the machine's apt configuration: building for Windows must leave it as it was.
apt_configuration() { find /etc/apt -type f -print0 | sort -z | xargs -0 sha256sum | sha256sum; }

# Qt for Windows from Debian's own source (cached outside the checkout), then the program and
# its tests against it, the tests under Wine, and the zip and the installer. The end-to-end
# script takes the window's places from the Linux build's window_places.
windows() {
  local qt apt_before
  apt_before=$(apt_configuration)
  qt=$(tools/windows/build_qt.sh)
  if [ "$(apt_configuration)" != "$apt_before" ]; then
    echo "FAIL: building Qt for Windows changed /etc/apt" >&2
    exit 1
  fi
  cmake --preset default --log-level=WARNING >/dev/null
  cmake --build --preset default --target window_places quorbit-cli
  # A Qt built anew (other options or patches) is a new prefix; a build configured with the old
  # one would keep finding it.
  if [ -f build/windows/CMakeCache.txt ] && ! grep -q "^Qt6_DIR:PATH=$qt/" build/windows/CMakeCache.txt; then
    rm build/windows/CMakeCache.txt
  fi
  cmake -S . -B build/windows -G Ninja --log-level=WARNING -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=tools/windows/mingw-toolchain.cmake -DCMAKE_PREFIX_PATH="$qt" \
    -DQT_HOST_PATH=/usr -DQUORBIT_WERROR=ON \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$PWD/tools/windows/wine.sh;$PWD/build/windows/wine" \
    "-DCMAKE_EXE_LINKER_FLAGS=-static -s" >/dev/null
  cmake --build build/windows -j2
  QUORBIT_PLACES=$PWD/build/test/tests/window_places QUORBIT_LINUX_CLI=$PWD/build/test/cli/quorbit-cli \
    tools/windows/test.sh build/windows
  (cd build/windows && cpack >/dev/null)
  tools/windows/installer_test.sh build/windows
  ls -l build/windows/quorbit.exe build/windows/quorbit-*-win64.*
}

case "${1:-}" in
  run)
    install_missing "${packages[@]}"
    build run
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display found: run it under a virtual X server with: xvfb-run -a build/run/app/quorbit"
      exit 1
    fi
    exec build/run/app/quorbit
    ;;
  test)
    install_missing "${packages[@]}" "${windows_packages[@]}"
    linux_tests
    # The Windows program, its tests under Wine, and its distribution files.
    windows
    ;;
  linux-tests)
    install_missing "${packages[@]}"
    linux_tests
    ;;
  package)
    install_missing "${packages[@]}"
    package
    ;;
  windows)
    install_missing "${packages[@]}" "${windows_packages[@]}"
    windows
    ;;
  *)
    echo "usage: $0 run | test | linux-tests | package | windows" >&2
    exit 2
    ;;
esac
