#!/usr/bin/env bash
# Sets up the machine, builds, writes a demo yard and runs a program on it:
#   bash scripts/demo.sh [PROGRAM]          (default tickentry)
# The demo yard is DEMO_DIR (default ./demo-yard). With a display the program's window opens;
# without one the program goes through its demo script (tools/demo/PROGRAM.scn) and its screens
# are printed as text and pictured in DEMO_DIR/screens/PROGRAM/. What it prints lands in
# DEMO_DIR/printed/. The session itself: scripts/demo-session.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
PROGRAM=${1:-tickentry}
DEMO_DIR=${DEMO_DIR:-$PWD/demo-yard}
case "$PROGRAM" in ''|*[!a-z0-9_-]*) echo "demo: no program named '$PROGRAM'" >&2; exit 2 ;; esac

if [ ! -x "$BUILD_DIR/tools/makeyard/makeyard" ] || [ ! -x "$BUILD_DIR/tools/screens/screens" ] ||
   [ ! -x "$BUILD_DIR/src/$PROGRAM/$PROGRAM" ]; then
  echo "demo: $PROGRAM is not built yet; running the tests of the codecs instead"
  cd "$BUILD_DIR" && exec ctest --output-on-failure -R 'Codec|Format|Number'
fi
BUILD_DIR="$BUILD_DIR" exec bash scripts/demo-session.sh "$PROGRAM" "$DEMO_DIR"
