#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The filter of leak reports keeps a leak of the program and drops one allocated by a module
# unloaded before exit. The report is a real one: a program that loads a library, has it leak
# 128 bytes, unloads it, then leaks 64 bytes itself.
#   tests/leak_filter_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
kept=$(awk -f "$here/leaks_of_loaded_code.awk" "$here/data/leak_report.txt")
grep -q '^Direct leak of 64 byte' <<<"$kept" || { echo "FAIL: the program's own leak was dropped" >&2; exit 1; }
! grep -q '128 byte\|unknown module' <<<"$kept" || { echo "FAIL: the unloaded module's leak was kept" >&2; exit 1; }
echo "leak filter: the program's leak kept, the unloaded module's dropped"
