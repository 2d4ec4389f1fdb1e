#!/usr/bin/env bash
# Two demo sessions at the same time on one demo folder, each naming only its own printouts:
#   two_sessions_test.sh SOURCE_DIR BUILD_DIR WORK_DIR
# tickreport and vendorpay start together without a display on a new demo folder (both on the
# ledger edition's yard, which only one of them writes), each with its own print server
# printing into the same folder (demo-yard/printed); each goes through its demo script, which
# prints, and ends by naming its printouts: its own, and not the other's. Runs as root, as the
# demo's print server does.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR WORK_DIR" >&2; exit 2; }
source_dir=$1 build_dir=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*"; for p in tickreport vendorpay; do echo "--- $p"; cat "$work/$p.out"; done; exit 1; }

for program in tickreport vendorpay; do
  (unset DISPLAY; BUILD_DIR=$build_dir bash "$source_dir/scripts/demo-session.sh" "$program" "$work/demo" \
     >"$work/$program.out" 2>&1) &
done
wait %1 || fail "the tickreport session failed"
wait %2 || fail "the vendorpay session failed"

printed=$(cd "$work/demo/printed" && ls)
for program in tickreport vendorpay; do
  named=$(sed -n 's|^demo: printed, one file a job, in .*/printed/: ||p' "$work/$program.out")
  [ -n "$named" ] || fail "$program named no printout"
  for file in $named; do
    case "$file" in
      [0-9][0-9][0-9]-$program.*) ;;
      *) fail "$program named $file" ;;
    esac
    echo "$printed" | grep -qx "$file" || fail "$program named $file, which is not in the folder"
  done
  [ "$named" = "$(echo "$printed" | grep -- "-$program\." | tr '\n' ' ' | sed 's/ $//')" ] ||
    fail "$program named $named of its printouts $(echo "$printed" | grep -- "-$program\." | tr '\n' ' ')"
done
[ "$(ls -A "$work/demo")" = "$(printf 'ledger\nprinted\nscreens\nsession')" ] ||
  fail "the demo folder holds $(ls "$work/demo" | tr '\n' ' ')"
echo "PASS: two sessions at once, each naming its own printouts"
