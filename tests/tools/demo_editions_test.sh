#!/usr/bin/env bash
# The demo runs each program on the demo yard of its edition:
#   demo_editions_test.sh SOURCE_DIR BUILD_DIR WORK_DIR
# A program's edition is the one the README's table of the eight programs gives it; the
# programs of both editions run on the ledger edition's yard. Without a display, each program's
# session (printing left out: CORVANE_DEMO_NO_PRINTING) says it runs on WORK/demo/EDITION/, a
# yard whose general journal holds that edition's lines (165 bytes, or 160), and so does its
# fresh yard for the run, session/PROGRAM. With a display (a private X server), a program of
# each edition opens its window from its own yard: the process running is the copy in
# WORK/demo/EDITION/. Runs as root (the Quicken program prints, and its print server is started
# as the demo starts it).
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR WORK_DIR" >&2; exit 2; }
source_dir=$1 build_dir=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
demo=$work/demo
fail() { echo "FAIL: $*"; [ -f "$work/out.txt" ] && cat "$work/out.txt"; exit 1; }
# session PROGRAM: the program's demo session on the demo folder WORK/demo.
session() { BUILD_DIR=$build_dir bash "$source_dir/scripts/demo-session.sh" "$1" "$demo" >"$work/out.txt" 2>&1; }

# The README's table: | `program` | what it is for | edition |.
declare -A edition=()
while IFS='|' read -r _ name _ given _; do
  name=$(echo "$name" | tr -d '` ')
  case "$given" in
    *Quicken*) edition[$name]=quicken ;;
    *ledger*|*both*) edition[$name]=ledger ;;
  esac
done < <(grep -E '^\| `[a-z]+` \|' "$source_dir/README.md")
[ ${#edition[@]} -eq 8 ] || fail "the README's table gives ${#edition[@]} programs an edition, not 8"

# A yard's general journal in the edition's lines: a whole number of them (165 bytes, or 160),
# and no whole number of the other edition's.
journal_of() {
  local size
  size=$(stat -c %s "$1/LEDGER/GENJRNL.DAT")
  case "$2" in
    ledger) [ $((size % 165)) -eq 0 ] && [ $((size % 160)) -ne 0 ] ;;
    quicken) [ $((size % 160)) -eq 0 ] && [ $((size % 165)) -ne 0 ] ;;
  esac
}

for main in "$source_dir"/src/*/main.cpp; do
  program=$(basename "$(dirname "$main")")
  want=${edition[$program]:-}
  [ -n "$want" ] || fail "$program has no edition in the README"
  (unset DISPLAY; CORVANE_DEMO_NO_PRINTING=1 session "$program") || fail "$program: the session failed"
  grep -q "^demo: $program runs on the .* edition's demo yard, $demo/$want/\$" "$work/out.txt" ||
    fail "$program does not run on $demo/$want/"
  journal_of "$demo/$want" "$want" || fail "$demo/$want/ is no yard of the $want edition"
  journal_of "$demo/session/$program" "$want" || fail "$program's session yard is no yard of the $want edition"
done
cmp -s "$demo/ledger/LEDGER/GENJRNL.DAT" "$demo/quicken/LEDGER/GENJRNL.DAT" && fail "both yards have one journal"

# In a window: the program that runs is the copy in its edition's yard.
command -v Xvfb >/dev/null || fail "Xvfb is not installed (bash scripts/setup.sh)"
exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=:$(head -n 1 "$work/display")
for program in tickentry vendorpaybridge; do
  want=${edition[$program]}
  DISPLAY=$display QT_QPA_PLATFORM=xcb session "$program" &
  started=$!
  running=""
  for _ in $(seq 1 300); do
    running=""
    for pid in $(pgrep -x "$program" || true); do
      [ "$(readlink "/proc/$pid/exe" 2>/dev/null || true)" = "$demo/$want/$program" ] && running=$pid
    done
    [ -n "$running" ] && break
    sleep 0.1
  done
  [ -n "$running" ] || { kill "$started" 2>/dev/null; wait "$started" || true; fail "$program did not open from $demo/$want/"; }
  kill "$running"
  wait "$started" || true
  grep -q "opens on the demo yard itself" "$work/out.txt" || fail "$program: the session did not say where it opens"
done
echo "PASS: every program on its edition's demo yard, with and without a display"
