#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need.
# Idempotent and quiet when everything is already there; runs as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build qt6-base-dev libcups2-dev libgtest-dev libgmock-dev libbenchmark-dev
  cups cups-client cups-daemon xvfb xauth x11-utils openbox libx11-dev poppler-utils
  fonts-liberation2 fonts-dejavu-core
  clang libclang-rt-14-dev libfuzzer-14-dev
  strace
)

# One look at the package database for all of them (a look each costs a second under load);
# dpkg-query fails when one of them is not known at all, which only means it is missing.
installed=" $({ dpkg-query -W -f='${Package}:${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true; } |
              sed -n 's/^\([^:]*\):install ok installed$/\1/p' | tr '\n' ' ') "
missing=()
for p in "${PACKAGES[@]}"; do
  case "$installed" in *" $p "*) ;; *) missing+=("$p") ;; esac
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  SUDO="sudo"
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
