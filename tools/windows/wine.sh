#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program under Wine in the Wine prefix PREFIX (a folder; made on first use):
#   tools/windows/wine.sh PREFIX PROGRAM.exe [ARGUMENTS...]
# The build's tests run through it (CMake's cross-compiling emulator). Wine says nothing of its
# own, and installs no browser engine or .NET of its own into a new prefix. Sourced
# (". wine.sh PREFIX"), it only sets that environment for the script that sources it.
export WINEPREFIX=$1
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Sourced, it leaves the shell options of the script that sources it as they were.
[ "${BASH_SOURCE[0]}" = "$0" ] || return 0
set -euo pipefail
shift
exec wine "$@"
