#!/usr/bin/env bash
# A demo yard closes, refuses a second close while the new period's days are not marked fed,
# and closes again once `makeyard --days-fed` has stood in for the daily feeding programs:
#   days_fed_test.sh SOURCE_DIR BUILD_DIR WORK_DIR
# Prints on the test services' Corvane-SecondClose queue (CUPS_SERVER as scripts/test.sh
# sets it).
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR WORK_DIR" >&2; exit 2; }
source_dir=$1 build_dir=$2 work=$3
makeyard=$build_dir/tools/makeyard/makeyard
scenario=$build_dir/tools/scenario/scenario
here=$source_dir/tests/tools/days_fed
yard=$work/yard/
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }
period() { printf '%s %s' "$(dd if="$yard/DATEMAST.DAT" bs=8 skip=1 count=1 2>/dev/null)" \
                          "$(dd if="$yard/DATEMAST.DAT" bs=8 skip=2 count=1 2>/dev/null)"; }
run() {
  "$scenario" periodclose "$yard" "$1" >"$work/out.txt" 2>&1 || { cat "$work/out.txt"; fail "$2"; }
}

"$makeyard" "$yard" --seed 1 --size small --printer Corvane-SecondClose >/dev/null
run "$source_dir/tools/demo/periodclose.scn" "the first close of the demo yard did not go through"
[ "$(period)" = "04-01-11 04-30-11" ] || fail "the first close stored the period $(period)"
run "$here/second_close_refused.scn" "a second close before the days were fed was not refused as expected"
[ "$(period)" = "04-01-11 04-30-11" ] || fail "the refused close changed the period to $(period)"
"$makeyard" --days-fed "$yard" || fail "makeyard --days-fed failed"
run "$here/second_close.scn" "the second close after makeyard --days-fed did not go through"
[ "$(period)" = "05-01-11 05-31-11" ] || fail "the second close stored the period $(period)"
echo "PASS: closed, refused while the days were not fed, closed again after makeyard --days-fed"
