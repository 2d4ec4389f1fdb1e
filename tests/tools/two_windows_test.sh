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
program=tickentry
rm -rf "$work"
mkdir -p "$work"
demo=$work/demo
yard=$demo/ledger
sessions=()
fail() {
  echo "FAIL: $*"
  for out in "$work"/session-*.txt; do echo "--- $out"; cat "$out"; done
  exit 1
}
cleanup() {
  for pid in "${sessions[@]}" "${xvfb:-}"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; done
  for pid in $(pgrep -x "$program" || true); do
    case "$(readlink "/proc/$pid/exe" 2>/dev/null || true)" in "$yard/$program"*) kill "$pid" ;; esac
  done
}
trap cleanup EXIT

command -v Xvfb >/dev/null || fail "Xvfb is not installed (bash scripts/setup.sh)"
exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
# Waits are hang guards of five minutes, as the suite's (a busy machine, a sanitizer build).
for _ in $(seq 1 3000); do [ -s "$work/display" ] && break; sleep 0.1; done
display=:$(head -n 1 "$work/display")

# windows: the processes of the program running from the yard's copy (a copy since replaced
# shows as deleted).
windows() {
  for pid in $(pgrep -x "$program" || true); do
    case "$(readlink "/proc/$pid/exe" 2>/dev/null || true)" in "$yard/$program"*) echo "$pid" ;; esac
  done
}
# open N BUILD: a demo session with the build at BUILD; waits until N windows run.
open() {
  local n=$1 build=$2 count=0
  # In the sanitizer build: Qt's X platform reads the keyboard's names with strndup over buffers
  # that hold no NUL (libxkbcommon-x11), which strict string checks report; the rest stay.
  DISPLAY=$display QT_QPA_PLATFORM=xcb BUILD_DIR=$build \
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0 \
    bash "$source_dir/scripts/demo-session.sh" "$program" "$demo" >"$work/session-$n.txt" 2>&1 &
  sessions+=($!)
  for _ in $(seq 1 3000); do
    count=$(windows | wc -l)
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
for pid in $(windows); do kill "$pid"; done
for session in "${sessions[@]}"; do wait "$session" || true; done
sessions=()
echo "PASS: two windows of one program on one demo yard, and a rebuilt one beside them"
