#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The PDF of a plan from the Windows build under Wine against the Linux build's: the same pages
# of the same size, the same text, each word in its place (paper_compare.py says how near).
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
    pdftotext -bbox "$work/$system-$layout.pdf" "$work/$system-$layout.html"
  done
  cmp -s "$work/linux-$layout.info" "$work/windows-$layout.info" ||
    { echo "FAIL: $layout: pages differ" >&2; diff "$work/linux-$layout.info" "$work/windows-$layout.info" >&2; exit 1; }
  echo -n "$layout: "
  "$here/paper_compare.py" "$work/linux-$layout.html" "$work/windows-$layout.html"
done
echo "paper under Wine: the same as on Linux"
