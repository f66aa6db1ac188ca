#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Printing from the planner to a real print queue: a CUPS scheduler of the test's own (its
# configuration, spool and socket in a temporary folder) with Debian's PDF printer, the planner
# printing to it through Qt's printer, and the page that comes out held against the planner's
# own PDF of the same plan.
# Needs root (the scheduler runs the PDF printer as root); elsewhere it is skipped (77).
#   tests/print_queue_test.sh PATH/TO/planner_test
set -euo pipefail
planner_test=$1
if [ "$(id -u)" != 0 ] || ! command -v cupsd >/dev/null || [ ! -x /usr/lib/cups/backend/cups-pdf ]; then
  echo "no CUPS with its PDF printer here, or not root: skipped"
  exit 77
fi
work=$(mktemp -d)
cupsd_pid=""
cleanup() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  rm -rf "$work" || true
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/log/error_log" ] && tail -20 "$work/log/error_log" >&2
  exit 1
}

mkdir -p "$work"/{spool,cache,state,tmp,log}
chmod 1777 "$work/tmp"
cat >"$work/cupsd.conf" <<CONF
Listen $work/cups.sock
LogLevel info
WebInterface No
Browsing No
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
cat >"$work/cups-files.conf" <<CONF
ServerRoot $work
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/state
TempDir $work/tmp
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
Printcap $work/printcap
CONF
cupsd -f -c "$work/cupsd.conf" -s "$work/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER=$work/cups.sock
for _ in $(seq 100); do lpstat -r >/dev/null 2>&1 && break; sleep 0.1; done
lpstat -r >/dev/null 2>&1 || fail "the scheduler did not start"
queue=QuorbitPDF
# A scheduler that answers may still be reading its configuration, and refuse a new queue a
# moment longer.
added=no
for _ in $(seq 50); do
  if lpadmin -p "$queue" -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd 2>/dev/null; then
    added=yes
    break
  fi
  sleep 0.1
done
[ "$added" = yes ] || fail "no PDF printer queue"

# The PDF printer writes into the PDF folder of the job's user, named after the document.
title=quorbit-print-$$
out_dir=$(getent passwd "$(id -un)" | cut -d: -f6)/PDF
rm -f "$out_dir/$title"*.pdf
QUORBIT_PRINT_QUEUE=$queue QUORBIT_PRINT_TITLE=$title QUORBIT_PRINT_REFERENCE=$work/reference.pdf \
  QT_QPA_PLATFORM=offscreen \
  "$planner_test" --gtest_filter=PlannerTest.PrintsToARealQueue || fail "the planner did not print"
for _ in $(seq 300); do
  printed=$(ls "$out_dir/$title"*.pdf 2>/dev/null | head -n 1) || true
  [ -n "$printed" ] && [ -z "$(lpstat -o "$queue" 2>/dev/null)" ] && break
  sleep 0.1
done
[ -n "$printed" ] || fail "nothing came out of the queue"
trap 'rm -f "$printed"; cleanup' EXIT
pages=$(pdfinfo "$printed" | sed -n 's/^Pages: *//p')
[ "$pages" = 1 ] || fail "$pages pages printed"
# The filters on the way (PDF to PostScript to PDF) turn text into outlines: the page is held
# against the same paper exported by the planner, as pictures.
pdftoppm -r 50 -gray "$printed" "$work/printed" 2>/dev/null
pdftoppm -r 50 -gray "$work/reference.pdf" "$work/reference" 2>/dev/null
difference=$(compare -metric MAE "$work/printed-1.pgm" "$work/reference-1.pgm" null: 2>&1 |
  sed 's/.*(\(.*\))/\1/') || true
# Measured: 0.0044 between the two; a blank page is 0.028 from the exported one.
awk -v d="$difference" 'BEGIN { exit !(d != "" && d < 0.01) }' ||
  fail "the printed page differs from the exported one (mean difference $difference)"
convert "$work/printed-1.pgm" -fill white -colorize 100 "$work/white.pgm"
ink=$(compare -metric MAE "$work/printed-1.pgm" "$work/white.pgm" null: 2>&1 | sed 's/.*(\(.*\))/\1/') || true
awk -v d="$ink" 'BEGIN { exit !(d > 0.02) }' || fail "the printed page is blank ($ink)"
echo "printed to a real queue: passed (mean difference from the exported page $difference)"
