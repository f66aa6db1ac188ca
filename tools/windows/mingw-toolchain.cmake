# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 compilers. The -posix variants:
# the default win32-thread ones have no std::thread and cannot build Qt.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUORBIT_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUORBIT_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORBIT_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORBIT_MINGW}-windres)

# Headers, libraries and packages come from the MinGW root only, never from the build
# machine's /usr; programs (moc, rcc, uic) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUORBIT_MINGW})
# The cross-built Qt named in CMAKE_PREFIX_PATH lies outside that root: make it a root too.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
