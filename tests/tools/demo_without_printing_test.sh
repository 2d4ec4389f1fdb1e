#!/usr/bin/env bash
# The demo where printing cannot be had (as for a user who is neither root nor allowed sudo):
#   demo_without_printing_test.sh SOURCE_DIR BUILD_DIR WORK_DIR
# The session of a program that prints, without a display, says once that printing cannot be
# had and pictures only its start screen; with a display the program is not started at all. A
# program that prints nothing needs no print server: its session says nothing of printing and
# runs its demo script. Every session ends well, with no message box and no error on the way.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR WORK_DIR" >&2; exit 2; }
source_dir=$1 build_dir=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*"; [ -f "$work/out.txt" ] && cat "$work/out.txt"; exit 1; }
session() {
  BUILD_DIR=$build_dir CORVANE_DEMO_NO_PRINTING=1 bash "$source_dir/scripts/demo-session.sh" "$1" "$work/yard" \
    >"$work/out.txt" 2>&1
}

for main in "$source_dir"/src/*/main.cpp; do
  program=$(basename "$(dirname "$main")")
  status=0
  (unset DISPLAY; session "$program") || status=$?
  [ "$status" -eq 0 ] || fail "$program: the session ended with $status"
  ! grep -q -i -e 'MSGBOX' -e 'error' "$work/out.txt" || fail "$program: a message box or an error on the way"
  case "$program" in
    tickentry|vendormaint)
      ! grep -q -e 'printing cannot' -e 'printing goes' -e 'print server' -e 'sudo' "$work/out.txt" ||
        fail "$program prints nothing, but its session spoke of printing"
      grep -q "goes through tools/demo/$program.scn" "$work/out.txt" || fail "$program: its demo script did not run" ;;
    *)
      [ "$(grep -c 'printing cannot be had' "$work/out.txt")" -eq 1 ] || fail "$program: not said once that printing cannot be had"
      grep -q "$program prints, so only its start screen is pictured" "$work/out.txt" || fail "$program: not said why only its start screen"
      [ "$(ls "$work/yard/screens/$program")" = "$(ls "$work/yard/screens/$program" | head -n 1)" ] ||
        fail "$program: more than its start screen was pictured"
      status=0
      DISPLAY=:none session "$program" || status=$?
      [ "$status" -eq 1 ] && grep -q "$program prints, so it is not started" "$work/out.txt" ||
        fail "$program: started in a window without a printer" ;;
  esac
  ls "$work/yard/screens/$program/01-"*.png >/dev/null || fail "$program: no picture of its start screen"
done
[ -z "$(ls -A "$work/yard/printed")" ] || fail "something was printed: $(ls "$work/yard/printed")"
echo "PASS: every program's demo without printing"
