#!/usr/bin/env bash
# Two demo windows of one program open on the same demo yard, as two clerks' would:
#   two_windows_test.sh SOURCE_DIR BUILD_DIR WORK_DIR
# On a private X server, tickentry's demo session opens its window from the ledger edition's
# yard; a second session of it, started while the first window is open, opens a second window
# from the same copy in the yard, which is left as it was. A third session whose build differs
# (a program rebuilt while its windows are open) replaces the yard's copy by a new file renamed
# into place and opens from it, while the two windows already open go on running theirs. Each
# window is the program's process running from the yard's copy; both sessions go on until their
# windows are closed.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR WORK_DIR" >&2; exit 2; }
source_dir=$1 build_dir=$2 work=$3
. "$(dirname "$0")/demo_windows.sh"
program=tickentry
rm -rf "$work"
mkdir -p "$work"
demo=$work/demo
yard=$demo/ledger
sessions=()
fail() {
  echo "FAIL: $*"
  session_outputs "$work"
  exit 1
}
cleanup() {
  for pid in "${sessions[@]}" "${xvfb:-}"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; done
  for pid in $(windows "$program" "$yard"); do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT
start_display "$work"
# open N BUILD: a demo session with the build at BUILD; waits until N windows run.
open() {
  local n=$1 build=$2 count=0
  start_session "$source_dir/scripts/demo-session.sh" "$program" "$demo" "$build" "$work/session-$n.txt"
  for _ in $(seq 1 3000); do
    count=$(windows "$program" "$yard" | wc -l)
    [ "$count" -ge "$n" ] && break
    kill -0 "${sessions[-1]}" 2>/dev/null || fail "session $n ended: its window did not open"
    sleep 0.1
  done
  [ "$count" -eq "$n" ] || fail "$count windows run, not $n"
  grep -q "opens on the demo yard itself" "$work/session-$n.txt" || fail "session $n did not say where it opens"
}

open 1 "$build_dir"
first=$(stat -c %i "$yard/$program")
open 2 "$build_dir"
[ "$(stat -c %i "$yard/$program")" = "$first" ] || fail "the second session replaced the copy the first runs"
cmp -s "$yard/$program" "$build_dir/src/$program/$program" || fail "the yard's copy is not the build's"
grep -q "Text file busy" "$work"/session-*.txt && fail "a session met its program busy"

# A build that differs: the program with a byte more at its end, which it runs the same.
rebuilt=$work/rebuilt
mkdir -p "$rebuilt/src/$program"
cp "$build_dir/src/$program/$program" "$rebuilt/src/$program/$program"
printf '\0' >>"$rebuilt/src/$program/$program"
open 3 "$rebuilt"
cmp -s "$yard/$program" "$rebuilt/src/$program/$program" || fail "the yard's copy is not the rebuilt program"
[ -x "$yard/$program" ] || fail "the yard's new copy cannot be run"
ls -A "$yard" | grep -q "^\.$program\." && fail "a copy under another name was left in the yard"
for session in "${sessions[@]}"; do kill -0 "$session" 2>/dev/null || fail "a session ended with its window open"; done

# Closing the windows ends their sessions.
for pid in $(windows "$program" "$yard"); do kill "$pid"; done
for session in "${sessions[@]}"; do wait "$session" || true; done
sessions=()
echo "PASS: two windows of one program on one demo yard, and a rebuilt one beside them"
