#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quorbit-cli as a Unix tool, the real programs: output that cannot be written is a failure; a
# reader that goes away ends it quietly; an output that would replace an input or the other
# output is refused; the manual names every verb; quorbit-paper takes one versioned request on
# its standard input and shows its progress on a terminal; and SIGTERM, SIGINT or SIGHUP during
# a long PDF end both programs and leave nothing behind.
#   tests/cli_unix_test.sh PATH/TO/quorbit-cli PATH/TO/quorbit-cli.1 PLAN.json
set -euo pipefail
cli=$(realpath "$1") manual=$(realpath "$2") plan=$(realpath "$3")
paper=$(dirname "$cli")/quorbit-paper
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
export LANG=C.UTF-8 SOURCE_DATE_EPOCH=1700000000 TMPDIR=$work/tmp
mkdir "$work/tmp"
cd "$work"

# Output that cannot be written: status 1 and the reason, never a silent 0.
check_write_failure() {
  local what=$1 status=0
  shift
  eval "$* 2>err" || status=$?
  [ "$status" = 1 ] || fail "$what: status $status"
  grep -q "写不了标准输出" err || fail "$what: no reason given: $(cat err)"
}
check_write_failure "a full disk" '"$cli" table >/dev/full'
check_write_failure "a full disk, a long table" '"$cli" table --count 999 >/dev/full'
check_write_failure "a closed standard output" '"$cli" switches 5 >&-'
# With standard output closed, a file written meanwhile gets none of the rows.
check_write_failure "a closed standard output with a spreadsheet" \
  '"$cli" plan --plan "$plan" --csv rows.csv >&-'
grep -q "下一个空闲地址" rows.csv && fail "the rows went into the spreadsheet"
status=0
"$cli" switches 5 >/dev/null 2>err <&- || status=$?
[ "$status" = 0 ] && [ ! -s err ] || fail "a closed standard input: status $status"

# A reader that is gone before the first byte: killed by SIGPIPE as coreutils are, and with
# SIGPIPE ignored (as some shells and services start programs) status 141, quietly.
python3 - "$cli" <<'PY' || fail "a reader that went away"
import os, subprocess, sys
for restore, expected in ((True, -13), (False, 141)):
    reader, writer = os.pipe()
    os.close(reader)
    done = subprocess.run([sys.argv[1], "table", "--count", "999"], stdout=writer,
                          stderr=subprocess.PIPE, restore_signals=restore)
    os.close(writer)
    if done.returncode != expected or done.stderr:
        sys.exit(f"SIGPIPE {'default' if restore else 'ignored'}: status {done.returncode}, "
                 f"said {done.stderr.decode()!r}")
PY

# Every verb of the usage is in the manual's synopsis and described there, and has --help.
verbs=$("$cli" --help | sed -n 's/^  quorbit-cli \([a-z]\+\) .*/\1/p' | sort -u)
[ "$(echo "$verbs" | wc -l)" -ge 5 ] || fail "the usage lists no verbs: $verbs"
for verb in $verbs; do
  grep -q "^\.B quorbit-cli $verb\b" "$manual" || fail "the manual's synopsis lacks $verb"
  grep -A1 '^\.TP' "$manual" | grep -q "^\.B $verb$" || fail "the manual does not describe $verb"
  "$cli" "$verb" --help | grep -q "^  quorbit-cli $verb " || fail "$verb --help"
done

# An output that is an input or the other output, however it is named, is refused before
# anything is written; a character device takes both.
cp "$plan" p.json
cp p.json kept.json
ln -s p.json link.json
ln p.json hard.json
"$cli" profiles --profile dmx >profile.json
for outputs in "--csv p.json" "--pdf ./p.json" "--csv link.json" "--pdf hard.json" \
  "--csv new.x --pdf ./new.x" "--csv $work/new.x --pdf new.x"; do
  status=0
  # shellcheck disable=SC2086
  "$cli" plan --plan p.json $outputs >out 2>err || status=$?
  [ "$status" = 1 ] && grep -q "同一个文件" err || fail "$outputs: status $status, $(cat err)"
  [ ! -s out ] && [ ! -e new.x ] && cmp -s p.json kept.json || fail "$outputs: something written"
done
status=0
"$cli" plan --profile profile.json --start 1 --count 2 --csv profile.json >/dev/null 2>err ||
  status=$?
[ "$status" = 1 ] && grep -q "同一个文件" err || fail "the profile as the spreadsheet"
"$cli" plan --plan p.json --csv /dev/null --pdf /dev/null >/dev/null || fail "/dev/null twice"

# quorbit-paper's request: the plan and the paper, with a version; a newer one is refused.
request() {
  python3 -c 'import json, sys
print(json.dumps({"version": int(sys.argv[2]), "layout": "labels", "paper": "letter",
                  "strict": True, "plan": json.load(open(sys.argv[1]))}))' "$plan" "$1"
}
request 1 | "$paper" >labels.pdf || fail "quorbit-paper: status $?"
pdfinfo labels.pdf | grep -q '^Page size: *612 x 792' || fail "the request's paper was not used"
status=0
request 2 | "$paper" >newer.pdf 2>err || status=$?
[ "$status" = 2 ] && [ ! -s newer.pdf ] && grep -q "版本 2" err || fail "a newer request: $status"

# Without quorbit-paper beside it (or in the package's place) a PDF is refused with the reason,
# the rows still printed, and no file written.
mkdir alone
cp "$cli" alone/
status=0
alone/quorbit-cli plan --plan "$plan" --pdf alone.pdf >out 2>err || status=$?
[ "$status" = 1 ] && grep -q "quorbit-paper" err && grep -q "下一个空闲地址" out ||
  fail "no quorbit-paper: status $status, $(cat err)"
[ ! -e alone.pdf ] || fail "no quorbit-paper, yet a PDF"

# A parent that ignores SIGCHLD (its children are reaped for it) still gets the PDF. (The
# watchdog only ends a program that would wait for ever.)
timeout 300 python3 -c 'import os, signal, sys
signal.signal(signal.SIGCHLD, signal.SIG_IGN)
os.execv(sys.argv[1], sys.argv[1:])' "$cli" plan --plan "$plan" --pdf reaped.pdf >/dev/null ||
  fail "SIGCHLD ignored: status $?"
pdfinfo reaped.pdf >/dev/null || fail "SIGCHLD ignored: no PDF"

# On a terminal quorbit-paper shows how far the PDF has come (through quorbit-cli's standard
# error); a script's standard error gets none of it.
script -qec "'$cli' plan --plan '$plan' --pdf tty.pdf >/dev/null" /dev/null </dev/null >tty ||
  fail "on a terminal: status $?"
grep -q "已画 [0-9]* / [0-9]* 台设备（100%）" tty || fail "no progress on a terminal: $(cat tty)"
"$cli" plan --plan "$plan" --pdf quiet.pdf >/dev/null 2>err
[ ! -s err ] || fail "progress without a terminal: $(cat err)"

# A PDF of 20 400 devices takes seconds; a signal meanwhile ends quorbit-paper too (the
# program waits for it before it ends), with the signal's status, and leaves no file. Started
# in the background, SIGINT arrives ignored, as it does from a script: it must end them still.
python3 - "$plan" <<'PY'
import json
dmx = {"name": "灯具", "switches": 9, "address_bits": list(range(1, 10)), "min": 1, "max": 511}
groups = [{"name": f"组{i}", "profile": dmx, "count": 51, "start": 1 + i % 10 * 51}
          for i in range(400)]
json.dump({"format": "quorbit-plan", "version": 1, "name": "大", "groups": groups},
          open("big.json", "w"), ensure_ascii=False)
PY
# stop_during_pdf SIGNAL TARGET: TARGET "program" signals quorbit-cli alone; "group" its whole
# process group, as Ctrl+C on a terminal does (job control gives it a group of its own).
stop_during_pdf() {
  local signal=$1 target=$2 pid child= status=0
  [ "$target" = group ] && set -m
  "$cli" plan --plan big.json --pdf big.pdf --csv big.csv >/dev/null &
  pid=$!
  set +m
  while [ -z "$child" ] && kill -0 "$pid" 2>/dev/null; do
    child=$(pgrep -P "$pid" -x quorbit-paper || true)
    sleep 0.05
  done
  [ -n "$child" ] || fail "$signal to the $target: quorbit-paper was never started"
  # Into the drawing on most machines; what is checked holds wherever the signal lands.
  sleep 1
  # Qt's own runtime folder is there while it runs (and checked gone below), nothing else.
  [ -z "$(ls -A tmp | grep -v '^runtime-')" ] || fail "a temporary file: $(ls -A tmp)"
  if [ "$target" = group ]; then
    kill -"$signal" -- -"$pid"
  else
    kill -"$signal" "$pid"
  fi
  wait "$pid" 2>/dev/null || status=$?
  [ "$status" = $((128 + $(kill -l "$signal"))) ] || fail "$signal to the $target: status $status"
  ! kill -0 "$child" 2>/dev/null || fail "$signal to the $target: quorbit-paper kept running"
  [ ! -e big.pdf ] && [ ! -e big.csv ] && [ -z "$(ls -A tmp)" ] ||
    fail "$signal to the $target: left $(ls -A)"
}
for signal in TERM INT HUP; do
  stop_during_pdf "$signal" program
done
stop_during_pdf INT group
echo "quorbit-cli as a Unix tool: passed"
