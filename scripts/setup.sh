#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need.
# Idempotent and quiet when everything is already there; runs as root or through sudo (the
# install is this script again, as root).
#
# One install at a time: set-ups started at once (two first runs of the demo on a fresh machine)
# take a lock of their own (/run/corvane-setup.lock, flock); the first installs, the others say
# once that they wait, and then find nothing left to install. An install by another program
# (unattended upgrades, someone's apt-get) is waited for too, up to half an hour: apt-get install
# waits for apt's lock by itself (DPkg::Lock::Timeout); apt-get update does not for its lists
# lock (apt 2.6), so it is tried again while that lock is held.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build qt6-base-dev libcups2-dev libgtest-dev libgmock-dev libbenchmark-dev
  cups cups-client cups-daemon xvfb xauth x11-utils openbox libx11-dev poppler-utils
  fonts-liberation2 fonts-dejavu-core
  clang libclang-rt-14-dev libfuzzer-14-dev
  strace
)

# The packages not installed yet, into `missing`. One look at the package database for all of
# them (a look each costs a second under load); dpkg-query fails when one of them is not known at
# all, which only means it is missing.
find_missing() {
  local installed p
  installed=" $({ dpkg-query -W -f='${Package}:${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true; } |
                sed -n 's/^\([^:]*\):install ok installed$/\1/p' | tr '\n' ' ') "
  missing=()
  for p in "${PACKAGES[@]}"; do
    case "$installed" in *" $p "*) ;; *) missing+=("$p") ;; esac
  done
}
find_missing
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  exec sudo bash "$(readlink -f "${BASH_SOURCE[0]}")"
fi

# Root's own folder, which no other user can put a file of theirs into.
LOCK=/run/corvane-setup.lock
[ -d /run ] || LOCK=/tmp/corvane-setup.lock
exec 9>>"$LOCK"
if ! flock -n 9; then
  echo "setup: another set-up of this machine's packages is under way; waiting for it to end"
  flock 9
fi
find_missing
[ ${#missing[@]} -eq 0 ] && exit 0

export DEBIAN_FRONTEND=noninteractive
# apt's messages in English, read below.
export LC_ALL=C
APT_WAIT=1800
said=""
# Says once that another program's install is waited for ($1: the holder, as apt names it).
waiting_for_apt() {
  [ -z "$said" ] || return 0
  said=1
  echo "setup: another program is installing packages${1:+ ($1)}; waiting for it to end"
}
# The holder apt names in its message on standard input: "process N (NAME)".
holder() { sed -n 's/.*It is held by \(process [0-9]* ([^)]*)\).*/\1/p' | head -n 1; }

echo "setup: installing ${missing[*]}"
# apt runs without the lock's descriptor (9>&-): a service a package starts as it is installed
# (cupsd) must not keep the lock after this script.
deadline=$((SECONDS + APT_WAIT))
while ! err=$(apt-get update -qq 2>&1 >/dev/null 9>&-); do
  case "$err" in *"Could not get lock"*) ;; *) printf '%s\n' "$err" >&2; exit 1 ;; esac
  [ "$SECONDS" -lt "$deadline" ] || { printf '%s\n' "$err" >&2; exit 1; }
  waiting_for_apt "$(holder <<<"$err")"
  sleep 2
done
[ -z "$err" ] || printf '%s\n' "$err" >&2
# apt's own wait prints a line a second ("Waiting for cache lock: ... held by process N (NAME)");
# the first is said once, the rest of its output is dropped as before.
apt-get -o DPkg::Lock::Timeout="$APT_WAIT" install -y -q --no-install-recommends "${missing[@]}" 9>&- |
  while IFS= read -r line; do
    case "$line" in "Waiting for cache lock"*) waiting_for_apt "$(holder <<<"$line")" ;; esac
  done
