#!/usr/bin/env bash
# Two demo sessions of one program without a display, started together on a new demo folder:
#   one_program_two_sessions_test.sh SOURCE_DIR BUILD_DIR WORK_DIR
# Each writes its copy of the yard (demo/session/vendormaint) and its pictures
# (demo/screens/vendormaint) afresh, so the second waits for the first, saying so once: both go
# through the demo script to the end, and the pictures are there.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR WORK_DIR" >&2; exit 2; }
source_dir=$1 build_dir=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*"; for s in 1 2; do echo "--- session $s"; cat "$work/$s.out"; done; exit 1; }

for s in 1 2; do
  (unset DISPLAY; BUILD_DIR=$build_dir bash "$source_dir/scripts/demo-session.sh" vendormaint "$work/demo" \
     >"$work/$s.out" 2>&1) &
done
wait %1 || fail "session 1 failed"
wait %2 || fail "session 2 failed"

waited=$(cat "$work/1.out" "$work/2.out" | grep -c "another session of vendormaint without a display is under way" || true)
# Both may also have started one after the other; never did both wait, or either wait twice.
[ "$waited" -le 1 ] || fail "said $waited times that it waits"
for s in 1 2; do
  grep -q "demo: the screens are pictured in" "$work/$s.out" || fail "session $s did not end its script"
done
ls "$work/demo/screens/vendormaint/01-"*.png >/dev/null 2>&1 || fail "no pictures"
echo "PASS: both sessions went through the script ($waited waited)"
