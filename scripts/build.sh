#!/usr/bin/env bash
# Configures and builds into build/ (BUILD_TYPE=Release by default, or Debug).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
BUILD_TYPE=${BUILD_TYPE:-Release}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" >/dev/null
# JOBS: how many compilers at once (the machine may be shared); all cores by default.
cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}"
