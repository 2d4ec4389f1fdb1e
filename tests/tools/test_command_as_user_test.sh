#!/usr/bin/env bash
# The test command run by a user who is not root stops at once, before anything is installed or
# built, with a message naming root:
#   test_command_as_user_test.sh SOURCE_DIR WORK_DIR
# scripts/ is copied into WORK_DIR (readable by every user, with no source to build there) and
# scripts/test.sh run in it as the user nobody (runuser); it must end with status 1, say on its
# standard error that the tests must be run as root, print nothing else (no set-up, no build) and
# leave no build folder.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 SOURCE_DIR WORK_DIR" >&2; exit 2; }
source_dir=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
cp -r "$source_dir/scripts" "$work/"
chmod -R a+rX "$work"
fail() { echo "FAIL: $*"; cat "$work/err.txt" 2>/dev/null; exit 1; }

status=0
(cd / && runuser -u nobody -- bash "$work/scripts/test.sh") >"$work/out.txt" 2>"$work/err.txt" || status=$?
[ "$status" -eq 1 ] || fail "ended with status $status"
grep -q "must be run as root" "$work/err.txt" || fail "did not say the tests must be run as root"
[ ! -s "$work/out.txt" ] || fail "printed more than its refusal: $(cat "$work/out.txt")"
[ ! -e "$work/build" ] || fail "made a build folder"
echo "PASS: refused: $(head -n 1 "$work/err.txt")"
