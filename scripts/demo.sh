#!/usr/bin/env bash
# Sets up the machine, builds what the demo runs, writes a demo yard and runs a program on it:
#   bash scripts/demo.sh [PROGRAM]          (default tickentry)
# Only the programs and the tools the demo runs are built (makeyard, scenario, screens); the
# tests, benchmarks and fuzz replays are built by scripts/test.sh. JOBS sets how many compilers
# run at once (all cores by default; JOBS=2 leaves room on a shared machine).
# The demo yard is DEMO_DIR (default ./demo-yard), written the first time and kept. With a
# display the program's window opens on it, and what is changed there stays; without one the
# program goes through its demo script (tools/demo/PROGRAM.scn) on a yard written afresh for
# the run (DEMO_DIR/session), its screens printed as text and pictured in
# DEMO_DIR/screens/PROGRAM/. Each printed job lands in a file of its own in DEMO_DIR/printed/.
# A fresh demo yard: remove DEMO_DIR. The session itself: scripts/demo-session.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
PROGRAM=${1:-tickentry}
DEMO_DIR=${DEMO_DIR:-$PWD/demo-yard}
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
  echo "demo: building the programs and the demo's tools; the first time up to about 11 minutes on"
  echo "      2 cores, 3 on 8 (README, \"The demo\"); JOBS=N compilers at once, all cores by default"
fi
BUILD_DIR="$BUILD_DIR" bash scripts/build.sh demo
BUILD_DIR="$BUILD_DIR" exec bash scripts/demo-session.sh "$PROGRAM" "$DEMO_DIR"
