#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The PDF of a plan from the Windows build under Wine against the Linux build's: the same words
# in the same order, each within 2 points of its place, on the same pages of the same size.
#   tools/windows/paper_compare.sh WINDOWS_BUILD LINUX_CLI
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
checkout=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
linux_cli=$2
work=$(mktemp -d "$build/paper.XXXXXX")
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=1700000000
plan=$checkout/tests/data/plan_stage.json
for layout in chart labels; do
  "$linux_cli" plan --plan "$plan" --pdf "$work/linux-$layout.pdf" --layout "$layout" >/dev/null
  # Wine sees the Linux file system as drive Z:.
  "$here/wine.sh" "$build/wine" "$build/quorbit-cli.exe" plan --plan "Z:${plan//\//\\}" \
    --pdf "Z:${work//\//\\}\\windows-$layout.pdf" --layout "$layout" >/dev/null
  for system in linux windows; do
    pdfinfo "$work/$system-$layout.pdf" | grep -E '^(Pages|Page size):' >"$work/$system-$layout.info"
    pdftotext -bbox "$work/$system-$layout.pdf" - |
      sed -n 's/.*<word xMin="\([0-9.]*\)" yMin="\([0-9.]*\)" xMax="[0-9.]*" yMax="[0-9.]*">\(.*\)<\/word>/\1 \2 \3/p' \
        >"$work/$system-$layout.words"
  done
  cmp -s "$work/linux-$layout.info" "$work/windows-$layout.info" ||
    { echo "FAIL: $layout: pages differ" >&2; diff "$work/linux-$layout.info" "$work/windows-$layout.info" >&2; exit 1; }
  paste -d' ' "$work/linux-$layout.words" "$work/windows-$layout.words" | awk -v layout="$layout" '
    NF != 6 || $3 != $6 { print "FAIL: " layout ": word " NR ": \"" $3 "\" against \"" $6 "\""; bad = 1; exit }
    ($1 - $4) ^ 2 > 4 || ($2 - $5) ^ 2 > 4 {
      print "FAIL: " layout ": \"" $3 "\" at " $1 "," $2 " on Linux, " $4 "," $5 " under Wine"; bad = 1; exit
    }
    END { if (!bad) print layout ": " NR " words in place" }' | tee "$work/verdict"
  grep -q FAIL "$work/verdict" && exit 1
  [ "$(wc -l <"$work/linux-$layout.words")" = "$(wc -l <"$work/windows-$layout.words")" ] ||
    { echo "FAIL: $layout: word counts differ" >&2; exit 1; }
done
echo "paper under Wine: the same as on Linux"
