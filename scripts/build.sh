#!/usr/bin/env bash
# Configures and builds into build/ (BUILD_TYPE=Release by default, or Debug):
#   bash scripts/build.sh              everything: programs, tools, tests, benchmarks, fuzz replays
#   bash scripts/build.sh TARGET...    only these targets and what they need (scripts/demo.sh
#                                      builds `demo`: the programs and the tools it runs)
# SANITIZE=1: the sanitizer build (AddressSanitizer with leak checks and
# UndefinedBehaviorSanitizer, Debug) into build-asan/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${SANITIZE:-0}" = 1 ]; then
  BUILD_DIR=${BUILD_DIR:-build-asan}
  BUILD_TYPE=${BUILD_TYPE:-Debug}
  CONFIGURE_ARGS=(-DCORVANE_SANITIZE=ON)
else
  BUILD_DIR=${BUILD_DIR:-build}
  BUILD_TYPE=${BUILD_TYPE:-Release}
  CONFIGURE_ARGS=()
fi
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" "${CONFIGURE_ARGS[@]}" >/dev/null
# JOBS: how many compilers at once (the machine may be shared); all cores by default.
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}" "${targets[@]}"
