#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test. As root only: the tests start private print
# servers (cupsd), which only root may start, so a user who is not root is told so at once,
# before anything is installed or built.
#   bash scripts/test.sh              the normal build (build/)
#   bash scripts/test.sh --sanitize   the sanitizer build (build-asan/): any report of
#                                     AddressSanitizer, LeakSanitizer or UBSan fails its test
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
case "${1:-}" in
  "") ;;
  --sanitize) export SANITIZE=1 ;;
  *) echo "usage: bash scripts/test.sh [--sanitize]" >&2; exit 2 ;;
esac
if [ "$(id -u)" -ne 0 ]; then
  echo "test: the tests must be run as root: they start private print servers (cupsd), which only root may start." >&2
  echo "      Run them as root (sudo bash scripts/test.sh, or from a root shell); nothing was built." >&2
  exit 1
fi
bash scripts/setup.sh
bash scripts/build.sh
if [ "${SANITIZE:-0}" = 1 ]; then
  BUILD_DIR=${BUILD_DIR:-build-asan}
else
  BUILD_DIR=${BUILD_DIR:-build}
fi
cleanup() { :; }
if [ -x scripts/test-services.sh ]; then
  # Private services the tests need (a CUPS server on loopback); stopped on exit.
  eval "$(bash scripts/test-services.sh start)"
  cleanup() { bash "$ROOT/scripts/test-services.sh" stop || true; }
fi
trap cleanup EXIT
cd "$BUILD_DIR"
# A test still running after 30 minutes hangs: on a machine kept busy (its disk too) the slowest
# test took five and a half minutes in the sanitizer build.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 1800
