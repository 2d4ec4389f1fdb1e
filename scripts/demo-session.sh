#!/usr/bin/env bash
# Runs a built program on its edition's demo yard, with the demo's printer (scripts/demo.sh
# builds first and calls this; the tests call it for each demo script):
#   bash scripts/demo-session.sh [--days-fed] PROGRAM DEMO_DIR        (BUILD_DIR, default build)
#
# A yard runs one edition: the ledger edition's programs post general-journal lines of 165
# bytes, the Quicken edition's period close posts the older lines of 160 bytes, and one journal
# cannot hold both. So DEMO_DIR holds a demo yard for each edition, written by makeyard the first
# time a program of the edition runs (seed 1, small) and kept:
#   DEMO_DIR/ledger/    tickentry, vendorpay and periodclose, and tickreport and vendormaint,
#                       which post nothing and belong to both editions
#   DEMO_DIR/quicken/   vendorpaybridge, acctpayments and periodclosebridge; its general journal
#                       holds the older 160-byte lines (makeyard --ledger older)
# Apart from the journal the two are the same yard, so every sample works on either.
# --days-fed first marks every day of the yard's current billing period updated, standing in
# for the daily feeding programs (makeyard --days-fed).
#
# With a display, the program's window opens on its edition's yard itself (a program's data
# folder is the folder of its executable, so the executable is copied there, where it differs
# from the build's, by a new file renamed into place): what the clerk changes stays, a "YES" close
# too. Another session of the program while its window is open opens a second window on the same
# yard, as a second clerk's.
# Without one, the program goes through its demo script, tools/demo/PROGRAM.scn (a scenario
# script: docs/scenario-scripts.md), in windows drawn offscreen on a 1280 x 1024 screen, on a
# yard of its edition that makeyard writes afresh for the run in DEMO_DIR/session/PROGRAM (the
# same yard its edition's was when first written; that one is not touched), so the script
# always meets the yard it was written for: each screen the script dumps is printed as text and
# pictured in DEMO_DIR/screens/PROGRAM/NN-FORM.png. A program without a demo script shows its
# start screen. A second such session of the program started meanwhile waits for the first.
#
# Fresh demo yards: remove DEMO_DIR (its printouts and pictures go with it); the next session
# writes its edition's yard again.
#
# A program that prints gets a private print server (scripts/test-services.sh) while it runs,
# with one queue, Corvane-Demo, the demo yards' default printer; tickentry and vendormaint print
# nothing and get none. The server must run as root: a user who is not root starts it through
# sudo (asked for a password when sudo wants one). Each job lands in a file of its own in
# DEMO_DIR/printed, numbered after the highest there and named by what it is (the program that
# printed it): NNN-PROGRAM.pdf for a page document, NNN-PROGRAM.prn for a raw job as the printer
# got it with NNN-PROGRAM.txt beside it to read. The session ends by naming the files its own
# server printed (another session's at the same time are not its).
# When printing cannot be had (not root and no sudo, or the server does not start), the session
# says so once, and what to do, and runs a program that prints only without a display, to its
# start screen, without its demo script; with a display it is not opened. Nothing is sent to any
# other printer then. (CORVANE_DEMO_NO_PRINTING=1 makes a session behave so, for the tests.)
# The exit status is the session's.
set -euo pipefail
cd "$(dirname "$0")/.."
DAYS_FED=no
if [ "${1:-}" = --days-fed ]; then
  DAYS_FED=yes
  shift
fi
PROGRAM=${1:?usage: demo-session.sh [--days-fed] PROGRAM DEMO_DIR}
DEMO_DIR=${2:?usage: demo-session.sh [--days-fed] PROGRAM DEMO_DIR}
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
# The edition's yard, and the general journal its makeyard gives it.
case "$PROGRAM" in
  vendorpaybridge|acctpayments|periodclosebridge) EDITION=quicken EDITION_NAME=Quicken JOURNAL=older ;;
  *) EDITION=ledger EDITION_NAME=ledger JOURNAL=current ;;
esac
YARD="$DEMO_DIR/$EDITION"

# A demo folder of earlier versions was one yard for both editions.
if [ -e "$DEMO_DIR/CONTLIST.DAT" ]; then
  echo "demo: $DEMO_DIR/ still holds the one demo yard of earlier versions, which both editions shared;"
  echo "      the programs now run on $DEMO_DIR/ledger/ and $DEMO_DIR/quicken/ (rm -rf $DEMO_DIR starts afresh)"
fi
# The edition's yard is written once; later runs keep working on it. It is written under
# another name and then moved into place, so that of two sessions starting at once only one
# writes it.
if [ ! -e "$YARD/CONTLIST.DAT" ]; then
  mkdir -p "$DEMO_DIR"
  fresh=$(mktemp -d "$DEMO_DIR/.$EDITION.XXXXXX")
  "$MAKEYARD" "$fresh" --seed 1 --size small --printer "$QUEUE" --ledger "$JOURNAL" >/dev/null
  if mv -T "$fresh" "$YARD" 2>/dev/null; then
    echo "demo: wrote the $EDITION_NAME edition's demo yard, $YARD/"
  else
    rm -rf "$fresh"
  fi
  [ "$DAYS_FED" = no ] || echo "demo: its current period's days are fed already"
elif [ "$DAYS_FED" = yes ]; then
  "$MAKEYARD" --days-fed "$YARD"
fi
echo "demo: $PROGRAM runs on the $EDITION_NAME edition's demo yard, $YARD/"

# Each printout is a file of its own here.
PRINTED="$DEMO_DIR/printed"
mkdir -p "$PRINTED"
# The files this session's own print server printed (it lists them as they arrive).
printouts() {
  local names=()
  [ -f "$1" ] && mapfile -t names < <(sort -u "$1")
  if [ ${#names[@]} -eq 0 ]; then
    echo "demo: nothing was printed"
  else
    echo "demo: printed, one file a job, in $PRINTED/:" "${names[@]}"
    echo "demo: read a raw job's .txt with less; a page document: pdftotext -layout FILE.pdf - | less"
  fi
}
# A program that prints gets the print server, which runs as root: directly, or through sudo.
# no_printing says, in plain words, why printing cannot be had and what to do.
no_printing="" services="" as_root=()
if ! prints "$PROGRAM"; then
  :
elif [ -n "${CORVANE_DEMO_NO_PRINTING:-}" ]; then
  no_printing="this session was started without its print server (CORVANE_DEMO_NO_PRINTING)"
elif [ "$(id -u)" -ne 0 ]; then
  server="the demo's private print server must be started by root, which you are not"
  if ! command -v sudo >/dev/null; then
    no_printing="$server, and sudo is not installed here. To print, run the demo as root, or have an administrator install sudo and give you the right to use it"
  elif sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
  elif (: </dev/tty) 2>/dev/null; then
    echo "demo: $PROGRAM prints; the demo's private print server must be started by root, so sudo asks for your password"
    if sudo -v; then
      as_root=(sudo -n)
    else
      no_printing="$server, and sudo did not let you start it. To print, run the demo as root, or ask an administrator for the right to use sudo"
    fi
  else
    no_printing="$server, and sudo wants a password that cannot be asked for without a terminal. To print, run the demo in a terminal, where sudo asks for your password, or as root; a user who may not use sudo must run it as root or ask an administrator for the right to use sudo"
  fi
fi
printing=no
if prints "$PROGRAM" && [ -z "$no_printing" ]; then
  server_log=$(mktemp)
  if services=$("${as_root[@]}" bash scripts/test-services.sh start --raw-jobs-named "$PROGRAM" --stop-with $$ \
                "$PRINTED" "$QUEUE" 2>"$server_log"); then
    eval "$services"
    printing=yes
  else
    no_printing="the demo's private print server did not start ($(tail -n 1 "$server_log"))"
  fi
  rm -f "$server_log"
fi

# The print server is stopped after its last job, whatever way the session ends; then the
# session's printouts are named. A server started through sudo that sudo will not stop now
# without a password stops by itself once this session has ended.
finish() {
  local i list
  for i in $(seq 1 100); do
    [ -z "$(lpstat -o 2>/dev/null)" ] && break
    sleep 0.1
  done
  list=$(mktemp)
  cat "$CORVANE_CUPS_DIR/printed-jobs" >"$list" 2>/dev/null || true
  "${as_root[@]}" bash scripts/test-services.sh stop "$CORVANE_CUPS_DIR" 2>/dev/null || true
  printouts "$list"
  rm -f "$list"
}
if [ "$printing" = yes ]; then
  trap finish EXIT
  echo "demo: printing goes to the queue $QUEUE; each job lands in a file of its own in $PRINTED/"
else
  # Nothing the session runs may reach another printer: the print system it is pointed at is none.
  export CUPS_SERVER="$DEMO_DIR/no-print-server"
fi
if [ -n "$no_printing" ]; then
  echo "demo: printing cannot be had: $no_printing."
  if [ -n "${DISPLAY:-}" ]; then
    echo "      $PROGRAM prints, so it is not started; tickentry and vendormaint print nothing:"
    echo "      bash scripts/demo.sh tickentry"
    exit 1
  fi
  echo "      $PROGRAM prints, so only its start screen is pictured, without its demo script"
  SCRIPT=""
fi

if [ -n "${DISPLAY:-}" ]; then
  echo "demo: $PROGRAM opens on the demo yard itself: what you change there stays (a \"YES\" close"
  echo "      too); for fresh yards, remove $DEMO_DIR/ and start the demo again"
  # The yard's copy is replaced only where it differs from the build's, and then by a new file
  # renamed into place: a window of it open already keeps running its own, and a second window
  # opens beside it on the same yard.
  built="$BUILD_DIR/src/$PROGRAM/$PROGRAM"
  if ! cmp -s "$built" "$YARD/$PROGRAM"; then
    copy=$(mktemp "$YARD/.$PROGRAM.XXXXXX")
    if ! { cp "$built" "$copy" && chmod --reference="$built" "$copy" && mv -f "$copy" "$YARD/$PROGRAM"; }; then
      rm -f "$copy"
      echo "demo: $PROGRAM could not be copied into $YARD/" >&2
      exit 1
    fi
  fi
  status=0
  "$YARD/$PROGRAM" || status=$?
  exit "$status"
fi

SESSION="$DEMO_DIR/session/$PROGRAM"
SHOTS="$DEMO_DIR/screens/$PROGRAM"
# One session of a program without a display at a time: each writes its copy of the yard and its
# pictures afresh in the same folders, so a second one started meanwhile waits for the first.
mkdir -p "$DEMO_DIR/session"
exec 8>>"$DEMO_DIR/session/.$PROGRAM.lock"
if ! flock -n 8; then
  echo "demo: another session of $PROGRAM without a display is under way; waiting for it to end"
  flock 8
fi
rm -rf "$SESSION" "$SHOTS"
mkdir -p "$SESSION"
"$MAKEYARD" "$SESSION" --seed 1 --size small --printer "$QUEUE" --ledger "$JOURNAL" >/dev/null
args=("$PROGRAM" "$SESSION/" "$SHOTS/")
if [ -n "$SCRIPT" ] && [ -f "$SCRIPT" ]; then
  args+=("$SCRIPT")
  echo "demo: no display; $PROGRAM goes through $SCRIPT on a copy of that yard written afresh for"
  echo "      this run, $SESSION/ (the demo yard itself is not touched)"
elif [ -n "$SCRIPT" ]; then
  echo "demo: no display, and no demo script for $PROGRAM ($SCRIPT); its start screen only"
fi
status=0
# (Qt's notes on what the offscreen platform cannot do are left out.)
QT_QPA_PLATFORM=offscreen "$SCREENS" --screen 1280x1024 "${args[@]}" \
  2> >(grep -v -e 'This plugin does not support' >&2) || status=$?
echo "demo: the screens are pictured in $SHOTS/"
exit "$status"
