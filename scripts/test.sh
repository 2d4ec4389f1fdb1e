#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
bash scripts/setup.sh
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
cleanup() { :; }
if [ -x scripts/test-services.sh ]; then
  # Private services the tests need (a CUPS server on loopback); stopped on exit.
  eval "$(bash scripts/test-services.sh start)"
  cleanup() { bash "$ROOT/scripts/test-services.sh" stop || true; }
fi
trap cleanup EXIT
cd "$BUILD_DIR"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 600
