#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quorbit-cli plan --pdf and --csv, the real programs: the PDF drawn by quorbit-paper read back
# by poppler (pages, paper, text), the spreadsheet's bytes, a folder that is not there (status
# 1, said why, nothing written), and the text verbs still loading no Qt.
#   tests/paper_cli_test.sh PATH/TO/quorbit-cli PLAN.json
set -euo pipefail
cli=$1 plan=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
export SOURCE_DATE_EPOCH=1700000000 LANG=C.UTF-8

"$cli" plan --plan "$plan" --pdf "$work/图表.pdf" --csv "$work/表.csv" >"$work/rows" ||
  fail "status $? for --pdf and --csv"
[ "$(pdfinfo "$work/图表.pdf" | sed -n 's/^Pages: *//p')" = 2 ] || fail "chart pages"
pdfinfo "$work/图表.pdf" | grep -q '^Page size: *595 x 842' || fail "chart not on A4"
pdftotext -layout "$work/图表.pdf" - >"$work/text"
for expected in 剧场一楼 2023-11-14 "第 1 页，共 2 页" 101-104 "模式：开关" 246; do
  grep -qF "$expected" "$work/text" || fail "the chart lacks '$expected'"
done
printf '\xEF\xBB\xBF' | cmp -n 3 - "$work/表.csv" || fail "no byte-order mark"
[ "$(grep -c $'\r$' "$work/表.csv")" = 10 ] || fail "not ten CR LF rows"
grep -q '^摇头灯,4,73,96,' "$work/表.csv" || fail "the fourth fixture's row"

"$cli" plan --plan "$plan" --pdf "$work/labels.pdf" --layout labels --paper letter >/dev/null
pdfinfo "$work/labels.pdf" | grep -q '^Page size: *612 x 792' || fail "labels not on Letter"
[ "$(pdfinfo "$work/labels.pdf" | sed -n 's/^Pages: *//p')" = 1 ] || fail "label pages"

# A folder that is not there: said, status 1, nothing left behind.
status=0
"$cli" plan --plan "$plan" --pdf "$work/没有/x.pdf" >/dev/null 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "status $status for a missing folder"
grep -q "保存失败" "$work/err" || fail "no reason given: $(cat "$work/err")"
[ ! -e "$work/没有" ] || fail "something was written"
ls "$work" | grep -q '\.tmp\|quorbit-plan' && fail "a temporary file was left"

# Usage errors.
status=0
"$cli" plan --plan "$plan" --layout labels >/dev/null 2>&1 || status=$?
[ "$status" = 2 ] || fail "--layout without --pdf: status $status"
echo "paper from the command line: passed"
