#!/usr/bin/env bash
# Runs a built program on a demo yard, with the demo's printer (scripts/demo.sh builds first and
# calls this; the tests call it for each demo script):
#   bash scripts/demo-session.sh PROGRAM DEMO_DIR        (BUILD_DIR, default build)
#
# The demo yard, DEMO_DIR, is written by makeyard the first time (seed 1, small) and kept.
#
# With a display, the program's window opens on the demo yard itself (a program's data folder
# is the folder of its executable, so the executable is copied there): what the clerk changes
# stays, a "YES" close too.
# Without one, the program goes through its demo script, tools/demo/PROGRAM.scn (a scenario
# script: README, "Scenario scripts"), in windows drawn offscreen on a 1280 x 1024 screen, on a
# yard that makeyard writes afresh for the run in DEMO_DIR/session (the same yard DEMO_DIR was
# when first written; DEMO_DIR itself is not touched), so the script always meets the yard it
# was written for: each screen the script dumps is printed as text and pictured in
# DEMO_DIR/screens/PROGRAM/NN-FORM.png. A program without a demo script shows its start screen.
#
# A fresh demo yard: remove DEMO_DIR (its printouts and pictures go with it); the next session
# writes it again.
#
# A private print server (scripts/test-services.sh) runs while the program does, with one
# queue, Corvane-Demo, the demo yard's default printer. Each job lands in a file of its own in
# DEMO_DIR/printed, numbered after the last session's: NNN-Corvane-Demo.pdf for a page document,
# NNN-Corvane-Demo.prn for a raw job as the printer got it with NNN-Corvane-Demo.txt beside it to
# read. The session ends by naming the files it printed. The exit status is the session's.
set -euo pipefail
cd "$(dirname "$0")/.."
PROGRAM=${1:?usage: demo-session.sh PROGRAM DEMO_DIR}
DEMO_DIR=${2:?usage: demo-session.sh PROGRAM DEMO_DIR}
case "$DEMO_DIR" in /*) ;; *) DEMO_DIR="$PWD/$DEMO_DIR" ;; esac
BUILD_DIR=${BUILD_DIR:-build}
MAKEYARD="$BUILD_DIR/tools/makeyard/makeyard"
SCREENS="$BUILD_DIR/tools/screens/screens"
SCRIPT="tools/demo/$PROGRAM.scn"
QUEUE=Corvane-Demo
case "$PROGRAM" in ''|*[!a-z0-9_-]*) echo "demo: no program named '$PROGRAM'" >&2; exit 2 ;; esac

# The demo yard is written once; later runs keep working on it.
if [ ! -e "$DEMO_DIR/CONTLIST.DAT" ]; then
  mkdir -p "$DEMO_DIR"
  "$MAKEYARD" "$DEMO_DIR" --seed 1 --size small --printer "$QUEUE"
fi

# The print server, stopped (after its last job) whatever way the session ends; then the
# session's printouts are named.
PRINTED="$DEMO_DIR/printed"
mkdir -p "$PRINTED"
# The highest job number before the session: the files after it are this session's.
last_job() {
  ls "$PRINTED" | sed -n 's/^\([0-9][0-9]*\)-.*/\1/p' | sort -n | tail -n 1
}
first_job=$(( $(last_job | sed 's/^0*//') + 1 ))
printouts() {
  local file number names=()
  for file in "$PRINTED"/[0-9]*-*; do
    [ -f "$file" ] || continue
    number=$(basename "$file" | sed 's/-.*//; s/^0*//')
    [ "${number:-0}" -ge "$first_job" ] && names+=("$(basename "$file")")
  done
  if [ ${#names[@]} -eq 0 ]; then
    echo "demo: nothing was printed"
  else
    echo "demo: printed, one file a job, in $PRINTED/:" "${names[@]}"
    echo "demo: read a raw job's .txt with less; a page document: pdftotext -layout FILE.pdf - | less"
  fi
}
finish() {
  bash scripts/test-services.sh stop || true
  printouts
}
if services=$(bash scripts/test-services.sh start "$PRINTED" "$QUEUE" 2>"$DEMO_DIR/print-server.log"); then
  eval "$services"
  trap finish EXIT
  echo "demo: printing goes to the queue $QUEUE; each job lands in a file of its own in $PRINTED/"
else
  echo "demo: the private print server did not start ($(tail -n 1 "$DEMO_DIR/print-server.log")); nothing can be printed"
fi

if [ -n "${DISPLAY:-}" ]; then
  echo "demo: $PROGRAM opens on the demo yard itself, $DEMO_DIR/: what you change there stays (a"
  echo "      \"YES\" close too); for a fresh yard, remove that folder and start the demo again"
  cp "$BUILD_DIR/src/$PROGRAM/$PROGRAM" "$DEMO_DIR/$PROGRAM"
  status=0
  "$DEMO_DIR/$PROGRAM" || status=$?
  exit "$status"
fi

SESSION="$DEMO_DIR/session"
SHOTS="$DEMO_DIR/screens/$PROGRAM"
rm -rf "$SESSION" "$SHOTS"
mkdir -p "$SESSION"
"$MAKEYARD" "$SESSION" --seed 1 --size small --printer "$QUEUE" >/dev/null
args=("$PROGRAM" "$SESSION/" "$SHOTS/")
if [ -f "$SCRIPT" ]; then
  args+=("$SCRIPT")
  echo "demo: no display; $PROGRAM goes through $SCRIPT on a demo yard written afresh for this run,"
  echo "      $SESSION/ (the demo yard $DEMO_DIR/ itself is not touched)"
else
  echo "demo: no display, and no demo script for $PROGRAM ($SCRIPT); its start screen only"
fi
status=0
# (Qt's notes on what the offscreen platform cannot do are left out.)
QT_QPA_PLATFORM=offscreen "$SCREENS" --screen 1280x1024 "${args[@]}" \
  2> >(grep -v -e 'This plugin does not support' >&2) || status=$?
echo "demo: the screens are pictured in $SHOTS/"
exit "$status"
