#!/usr/bin/env bash
# Sets up the machine, builds what the demo runs, and runs a program on its edition's demo yard:
#   bash scripts/demo.sh [--days-fed] [PROGRAM]      (default tickentry)
# Only the programs and the tools the demo runs are built (makeyard, scenario, screens); the
# tests, benchmarks and fuzz replays are built by scripts/test.sh. JOBS sets how many compilers
# run at once (all cores by default; JOBS=2 leaves room on a shared machine). With nothing to
# build, the build's check takes well under a second. A demo started while another sets up or
# builds waits for it (scripts/setup.sh, scripts/build.sh), saying so, and then builds little or
# nothing.
# DEMO_DIR (default ./demo-yard) holds a demo yard for each edition, as a yard runs one edition:
# DEMO_DIR/ledger for tickentry, vendorpay, periodclose, tickreport and vendormaint, and
# DEMO_DIR/quicken for vendorpaybridge, acctpayments and periodclosebridge; each is written the
# first time and kept. With a display the program's window opens on its edition's yard, and
# what is changed there stays; without one the program goes through its demo script
# (tools/demo/PROGRAM.scn) on a copy of that yard written afresh for the run
# (DEMO_DIR/session/PROGRAM), its screens printed as text and pictured in
# DEMO_DIR/screens/PROGRAM/. Each printed job lands in a file of its own in DEMO_DIR/printed/.
# --days-fed first marks every day of the yard's current billing period updated, standing in
# for the daily feeding programs, which are not part of this system: a period closed in the
# window leaves a new period whose days only they mark, and a close of it is refused until then.
# Fresh demo yards: remove DEMO_DIR. The session itself: scripts/demo-session.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
DEMO_DIR=${DEMO_DIR:-$PWD/demo-yard}
DAYS_FED=()
if [ "${1:-}" = --days-fed ]; then
  DAYS_FED=(--days-fed)
  shift
fi
PROGRAM=${1:-tickentry}
[ $# -le 1 ] || { echo "usage: bash scripts/demo.sh [--days-fed] [PROGRAM]" >&2; exit 2; }
# The programs: one folder of src/ each, with its main.cpp.
PROGRAMS=()
for main in src/*/main.cpp; do
  PROGRAMS+=("$(basename "$(dirname "$main")")")
done
case " ${PROGRAMS[*]} " in
  *" $PROGRAM "*) ;;
  *) echo "demo: no program named '$PROGRAM'; the programs: ${PROGRAMS[*]}" >&2; exit 2 ;;
esac

bash scripts/setup.sh
if [ ! -x "$BUILD_DIR/src/$PROGRAM/$PROGRAM" ]; then
  echo "demo: building the programs and the demo's tools the first time: about 8 to 19 CPU-minutes"
  echo "      (the more, the busier the machine) shared over JOBS=N compilers at once, all cores by"
  echo "      default: from 4 minutes on 8 cores to 13 with JOBS=2 on a busy one (README, \"The demo\")"
fi
BUILD_DIR="$BUILD_DIR" bash scripts/build.sh demo
BUILD_DIR="$BUILD_DIR" exec bash scripts/demo-session.sh "${DAYS_FED[@]}" "$PROGRAM" "$DEMO_DIR"
