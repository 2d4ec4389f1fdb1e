#!/usr/bin/env bash
# Sets up the machine, builds, writes a demo yard and runs a program on it:
#   bash scripts/demo.sh [PROGRAM]          (default tickentry)
# A program's data folder is the folder of its executable, so the executable is copied into
# the demo folder (DEMO_DIR, default ./demo-yard). Without a display it runs under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
PROGRAM=${1:-tickentry}
DEMO_DIR=${DEMO_DIR:-$PWD/demo-yard}
MAKEYARD="$BUILD_DIR/tools/makeyard/makeyard"
EXE="$BUILD_DIR/src/$PROGRAM/$PROGRAM"

if [ ! -x "$MAKEYARD" ] || [ ! -x "$EXE" ]; then
  echo "demo: $PROGRAM is not built yet; running the tests of the codecs instead"
  cd "$BUILD_DIR" && exec ctest --output-on-failure -R 'Codec|Format|Number'
fi

# The demo yard is written once; later runs keep working on it.
if [ ! -e "$DEMO_DIR/CONTLIST.DAT" ]; then
  "$MAKEYARD" "$DEMO_DIR" --seed 1 --size small
fi
cp "$EXE" "$DEMO_DIR/$PROGRAM"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$DEMO_DIR/$PROGRAM"
fi
exec "$DEMO_DIR/$PROGRAM"
