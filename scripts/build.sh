#!/usr/bin/env bash
# Configures and builds into build/ (BUILD_TYPE=Release by default, or Debug) with Ninja:
#   bash scripts/build.sh              everything: programs, tools, tests, benchmarks, fuzz replays
#   bash scripts/build.sh TARGET...    only these targets and what they need (scripts/demo.sh
#                                      builds `demo`: the programs and the tools it runs)
# SANITIZE=1: the sanitizer build (AddressSanitizer with leak checks and
# UndefinedBehaviorSanitizer, Debug) into build-asan/. JOBS: how many compilers at once (the
# machine may be shared); all cores by default.
#
# The build folder is configured once; later builds go straight to Ninja, which reconfigures by
# itself when a CMakeLists.txt changes and has nothing to do when nothing changed (well under a
# second). A build folder configured before with another generator (Unix Makefiles) is
# configured anew for Ninja: its CMake cache goes, so everything is compiled once more.
#
# One build at a time in a build folder: the configure and the build hold a lock on
# BUILD_DIR/.build.lock (flock), so a second build into the same folder (two demos started at
# once) says once that it waits, waits for the first, and then finds little or nothing to do;
# two Ninjas never write one folder's record (.ninja_log, .ninja_deps) at once. Builds into
# different folders (build/ and build-asan/) do not wait for each other. The lock goes with the
# last process of the build: the compilers inherit it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${SANITIZE:-0}" = 1 ]; then
  BUILD_DIR=${BUILD_DIR:-build-asan}
  BUILD_TYPE=${BUILD_TYPE:-Debug}
  SANITIZE_OPTION=ON
else
  BUILD_DIR=${BUILD_DIR:-build}
  BUILD_TYPE=${BUILD_TYPE:-Release}
  SANITIZE_OPTION=OFF
fi
command -v ninja >/dev/null || { echo "build: ninja is not installed (bash scripts/setup.sh)" >&2; exit 1; }

mkdir -p "$BUILD_DIR"
exec 9>>"$BUILD_DIR/.build.lock"
if ! flock -n 9; then
  echo "build: another build into $BUILD_DIR/ is under way; waiting for it to end"
  flock 9
fi

# A value of the build folder's CMake cache ("" when it is not there).
cached() {
  sed -n "s/^$1:[A-Z]*=//p" "$BUILD_DIR/CMakeCache.txt" 2>/dev/null | head -n 1
}
if [ -f "$BUILD_DIR/CMakeCache.txt" ] && [ "$(cached CMAKE_GENERATOR)" != Ninja ]; then
  echo "build: $BUILD_DIR/ was configured for $(cached CMAKE_GENERATOR); configuring it anew for Ninja (everything is compiled once more)"
  rm -rf "$BUILD_DIR/CMakeCache.txt" "$BUILD_DIR/CMakeFiles"
fi
# Configured when the folder is new or asked for another build type or sanitizer setting.
if [ ! -f "$BUILD_DIR/build.ninja" ] || [ "$(cached CMAKE_BUILD_TYPE)" != "$BUILD_TYPE" ] ||
   [ "$(cached CORVANE_SANITIZE)" != "$SANITIZE_OPTION" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DCORVANE_SANITIZE="$SANITIZE_OPTION" >/dev/null
fi
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}" "${targets[@]}"
