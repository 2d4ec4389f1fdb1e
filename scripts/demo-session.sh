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
# script: docs/scenario-scripts.md), in windows drawn offscreen on a 1280 x 1024 screen, on a
# yard that makeyard writes afresh for the run in DEMO_DIR/session (the same yard DEMO_DIR was
# when first written; DEMO_DIR itself is not touched), so the script always meets the yard it
# was written for: each screen the script dumps is printed as text and pictured in
# DEMO_DIR/screens/PROGRAM/NN-FORM.png. A program without a demo script shows its start screen.
#
# A fresh demo yard: remove DEMO_DIR (its printouts and pictures go with it); the next session
# writes it again.
#
# A private print server (scripts/test-services.sh) runs while the program does, with one
# queue, Corvane-Demo, the demo yard's default printer. It must run as root: a user who is not
# root starts it through sudo (asked for a password when sudo wants one). Each job lands in a
# file of its own in DEMO_DIR/printed, numbered after the last session's and named by what it is
# (the program that printed it): NNN-PROGRAM.pdf for a page document, NNN-PROGRAM.prn for a raw
# job as the printer got it with NNN-PROGRAM.txt beside it to read. The session ends by naming
# the files it printed.
# When printing cannot be had (not root and no sudo, or the server does not start), the session
# says so once and runs only what needs no printer: a program that prints is not opened in a
# window, and without a display only its start screen is pictured, without its demo script;
# tickentry and vendormaint print nothing and run as usual. Nothing is sent to any other
# printer then. (CORVANE_DEMO_NO_PRINTING=1 makes a session behave so, for the tests.)
# The exit status is the session's.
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
# The programs that print; the others run the same with or without a printer.
PRINTING_PROGRAMS=" tickreport vendorpay vendorpaybridge acctpayments periodclose periodclosebridge "
prints() { case "$PRINTING_PROGRAMS" in *" $1 "*) return 0 ;; esac; return 1; }
case "$PROGRAM" in ''|*[!a-z0-9_-]*) echo "demo: no program named '$PROGRAM'" >&2; exit 2 ;; esac

# The demo yard is written once; later runs keep working on it.
if [ ! -e "$DEMO_DIR/CONTLIST.DAT" ]; then
  mkdir -p "$DEMO_DIR"
  "$MAKEYARD" "$DEMO_DIR" --seed 1 --size small --printer "$QUEUE"
fi

# Each printout is a file of its own here.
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
# The print server runs as root: directly, or through sudo. no_printing says, in plain words,
# why printing cannot be had.
no_printing="" services="" as_root=()
if [ -n "${CORVANE_DEMO_NO_PRINTING:-}" ]; then
  no_printing="this session was started without its print server (CORVANE_DEMO_NO_PRINTING)"
elif [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    no_printing="the demo's private print server must be started by root, and you are not root and have no sudo (run the demo as root, or as a user who may use sudo, to print)"
  elif sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
  elif (: </dev/tty) 2>/dev/null; then
    echo "demo: the demo's private print server must be started by root; sudo asks for your password"
    if sudo -v; then
      as_root=(sudo -n)
    else
      no_printing="sudo did not let you start the demo's private print server, which must be started by root (run the demo as root, or as a user who may use sudo, to print)"
    fi
  else
    no_printing="the demo's private print server must be started by root, and sudo wants a password that cannot be asked for here (no terminal; run the demo in a terminal to print)"
  fi
fi
if [ -z "$no_printing" ]; then
  if services=$("${as_root[@]}" bash scripts/test-services.sh start --raw-jobs-named "$PROGRAM" --stop-with $$ \
                "$PRINTED" "$QUEUE" 2>"$DEMO_DIR/print-server.log"); then
    eval "$services"
  else
    no_printing="the demo's private print server did not start ($(tail -n 1 "$DEMO_DIR/print-server.log"))"
  fi
fi

# The print server is stopped after its last job, whatever way the session ends; then the
# session's printouts are named. A server started through sudo that sudo will not stop now
# without a password stops by itself once this session has ended.
finish() {
  local i
  for i in $(seq 1 100); do
    [ -z "$(lpstat -o 2>/dev/null)" ] && break
    sleep 0.1
  done
  "${as_root[@]}" bash scripts/test-services.sh stop "$CORVANE_CUPS_DIR" 2>/dev/null || true
  printouts
}
if [ -z "$no_printing" ]; then
  trap finish EXIT
  echo "demo: printing goes to the queue $QUEUE; each job lands in a file of its own in $PRINTED/"
else
  # Nothing the session runs may reach another printer: the print system it is pointed at is none.
  export CUPS_SERVER="$DEMO_DIR/no-print-server"
  echo "demo: printing cannot be had: $no_printing."
  if ! prints "$PROGRAM"; then
    echo "      $PROGRAM prints nothing, so it runs as usual"
  else
    if [ -n "${DISPLAY:-}" ]; then
      echo "      $PROGRAM prints, so it is not started; tickentry and vendormaint print nothing:"
      echo "      bash scripts/demo.sh tickentry"
      exit 1
    fi
    echo "      $PROGRAM prints, so only its start screen is pictured, without its demo script"
    SCRIPT=""
  fi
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
if [ -n "$SCRIPT" ] && [ -f "$SCRIPT" ]; then
  args+=("$SCRIPT")
  echo "demo: no display; $PROGRAM goes through $SCRIPT on a demo yard written afresh for this run,"
  echo "      $SESSION/ (the demo yard $DEMO_DIR/ itself is not touched)"
elif [ -n "$SCRIPT" ]; then
  echo "demo: no display, and no demo script for $PROGRAM ($SCRIPT); its start screen only"
fi
status=0
# (Qt's notes on what the offscreen platform cannot do are left out.)
QT_QPA_PLATFORM=offscreen "$SCREENS" --screen 1280x1024 "${args[@]}" \
  2> >(grep -v -e 'This plugin does not support' >&2) || status=$?
echo "demo: the screens are pictured in $SHOTS/"
exit "$status"
