#!/usr/bin/env bash
# Two demo sessions of one program started at the same moment, as two `bash scripts/demo.sh
# vendormaint` are, on a demo folder whose yard has no copy of the program yet (a fresh clone, or
# a rebuild): each renames a new copy over the yard's, so the program one of them started may be
# replaced as it starts. Both windows open on the demo yard (the vendor window, never the contract
# conversion's refusal of a folder that is not a yard), and neither program makes a file in the
# folder the sessions run from (the clone's top folder, here a copy of its scripts). Several rounds,
# each on a fresh demo folder: which session renames when is the machine's to decide.
#   two_windows_at_once_test.sh SOURCE_DIR BUILD_DIR WORK_DIR
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR WORK_DIR" >&2; exit 2; }
source_dir=$1 build_dir=$2 work=$3
. "$(dirname "$0")/demo_windows.sh"
case "$build_dir" in /*) ;; *) build_dir="$PWD/$build_dir" ;; esac
program=vendormaint
rounds=4
rm -rf "$work"
mkdir -p "$work/clone"
cp -r "$source_dir/scripts" "$work/clone/"
demo=$work/demo
yard=$demo/ledger
sessions=()
fail() {
  echo "FAIL: $*"
  session_outputs "$work"
  [ -z "${display:-}" ] || { echo "--- windows"; xwininfo -display "$display" -root -tree 2>&1 | grep '"' || true; }
  exit 1
}
close_windows() {
  for pid in $(windows "$program" "$yard"); do kill "$pid" 2>/dev/null || true; done
  for session in "${sessions[@]}"; do wait "$session" 2>/dev/null || true; done
  sessions=()
}
cleanup() {
  close_windows
  [ -z "${xvfb:-}" ] || kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

command -v xwininfo >/dev/null || fail "xwininfo is not installed (bash scripts/setup.sh)"
start_display "$work"
# How many windows of that title are shown.
shown() { xwininfo -display "$display" -root -tree 2>/dev/null | grep -c "\"$1\":" || true; }

for round in $(seq 1 "$rounds"); do
  rm -rf "$demo"
  for n in 1 2; do
    start_session "$work/clone/scripts/demo-session.sh" "$program" "$demo" "$build_dir" "$work/session-$n.txt"
  done
  for _ in $(seq 1 3000); do
    [ "$(shown "EDIT COMMODITY VENDORS")" -ge 2 ] && break
    [ "$(shown "COMMODITY CONTRACT CONVERSION")" -eq 0 ] || fail "round $round: a window refused its folder as no yard"
    for session in "${sessions[@]}"; do kill -0 "$session" 2>/dev/null || fail "round $round: a session ended"; done
    sleep 0.1
  done
  [ "$(shown "EDIT COMMODITY VENDORS")" -eq 2 ] || fail "round $round: $(shown "EDIT COMMODITY VENDORS") vendor windows, not 2"
  [ "$(windows "$program" "$yard" | wc -l)" -eq 2 ] ||
    fail "round $round: $(windows "$program" "$yard" | wc -l) programs run from the yard's copy, not 2"
  [ "$(shown "COMMODITY CONTRACT CONVERSION")" -eq 0 ] || fail "round $round: a window refused its folder as no yard"
  [ "$(ls -A "$work/clone")" = scripts ] || fail "round $round: files made in the sessions' folder: $(ls -A "$work/clone" | tr '\n' ' ')"
  cmp -s "$yard/$program" "$build_dir/src/$program/$program" || fail "round $round: the yard's copy is not the build's"
  close_windows
done
echo "PASS: two demo sessions started at once, $rounds times: both windows on the demo yard each time"
