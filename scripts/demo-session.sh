#!/usr/bin/env bash
# Runs a built program on a demo yard, with the demo's printer (scripts/demo.sh builds first and
# calls this; the tests call it for each demo script):
#   bash scripts/demo-session.sh PROGRAM DEMO_DIR        (BUILD_DIR, default build)
#
# A private print server (scripts/test-services.sh) runs while the program does, with one
# queue, Corvane-Demo, the demo yard's default printer: whatever the program prints lands, byte
# for byte, in DEMO_DIR/printed/Corvane-Demo.
#
# With a display, the program's window opens on the demo yard in DEMO_DIR (a program's data
# folder is the folder of its executable, so the executable is copied there).
# Without one, the program goes through its demo script, tools/demo/PROGRAM.scn (a scenario
# script: README, "Scenario scripts"), in windows drawn offscreen on a 1280 x 1024 screen, on a
# fresh copy of the demo yard in DEMO_DIR/session: each screen the script dumps is printed as
# text and pictured in DEMO_DIR/screens/PROGRAM/NN-FORM.png. A program without a demo script
# shows its start screen. The exit status is the session's.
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

# The print server, stopped (after its last job) whatever way the session ends.
PRINTED="$DEMO_DIR/printed"
mkdir -p "$PRINTED"
if services=$(bash scripts/test-services.sh start "$PRINTED" "$QUEUE" 2>"$DEMO_DIR/print-server.log"); then
  eval "$services"
  trap 'bash scripts/test-services.sh stop' EXIT
  echo "demo: printing goes to the queue $QUEUE; its jobs land in $PRINTED/$QUEUE"
else
  echo "demo: the private print server did not start ($(tail -n 1 "$DEMO_DIR/print-server.log")); nothing can be printed"
fi

if [ -n "${DISPLAY:-}" ]; then
  cp "$BUILD_DIR/src/$PROGRAM/$PROGRAM" "$DEMO_DIR/$PROGRAM"
  "$DEMO_DIR/$PROGRAM"
  exit
fi

SESSION="$DEMO_DIR/session"
SHOTS="$DEMO_DIR/screens/$PROGRAM"
rm -rf "$SESSION" "$SHOTS"
mkdir -p "$SESSION"
"$MAKEYARD" "$SESSION" --seed 1 --size small --printer "$QUEUE" >/dev/null
args=("$PROGRAM" "$SESSION/" "$SHOTS/")
if [ -f "$SCRIPT" ]; then
  args+=("$SCRIPT")
  echo "demo: no display; $PROGRAM goes through $SCRIPT on a copy of the demo yard ($SESSION)"
else
  echo "demo: no display, and no demo script for $PROGRAM ($SCRIPT); its start screen only"
fi
status=0
# (Qt's notes on the offscreen platform and the runtime folder are left out.)
QT_QPA_PLATFORM=offscreen "$SCREENS" --screen 1280x1024 "${args[@]}" \
  2> >(grep -v -e 'This plugin does not support' -e '^QStandardPaths:' >&2) || status=$?
echo "demo: the screens are pictured in $SHOTS/"
if compgen -G "$PRINTED/*" >/dev/null; then
  echo "demo: printed so far, one file a queue:" "$PRINTED"/*
fi
exit "$status"
