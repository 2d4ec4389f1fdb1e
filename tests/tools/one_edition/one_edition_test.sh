#!/usr/bin/env bash
# A yard runs one edition: each edition's program that posts to the general ledger, run on a demo
# yard of the other edition, is refused with the reason and writes nothing:
#   one_edition_test.sh SOURCE_DIR BUILD_DIR WORK_DIR
# The ledger edition's vendor payment, ticket save and period close on the Quicken edition's yard
# (makeyard --ledger older: the journal in 160-byte lines), and the Quicken edition's period
# close on the ledger edition's (165-byte lines), each through its scenario script
# (tests/tools/one_edition); every file of the yard is byte for byte as it was, but for the
# screens' report options (WRPTDFLT.DAT), which a screen keeps as the clerk set them, whatever
# its operation does.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR WORK_DIR" >&2; exit 2; }
source_dir=$1 build_dir=$2 work=$3
makeyard=$build_dir/tools/makeyard/makeyard
scenario=$build_dir/tools/scenario/scenario
here=$source_dir/tests/tools/one_edition
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }
# Every file of a folder with a sum of its bytes, by name; not the report options.
sums() { (cd "$1" && find . -type f ! -iname WRPTDFLT.DAT -print0 | sort -z | xargs -0 md5sum); }

# refused PROGRAM JOURNAL TOLD EDITION: PROGRAM on a yard whose journal is JOURNAL (current or
# older), through PROGRAM_on_EDITION_yard.scn, is told TOLD.
refused() {
  local program=$1 journal=$2 told=$3 edition=$4 yard="$work/$1/"
  "$makeyard" "$yard" --seed 1 --size small --ledger "$journal" >/dev/null
  sums "$yard" >"$work/$program.before"
  "$scenario" "$program" "$yard" "$here/${program}_on_${edition}_yard.scn" >"$work/$program.out" 2>&1 ||
    { cat "$work/$program.out"; fail "$program on the $edition yard: its script did not run as written"; }
  grep -qF "$told" "$work/$program.out" || { cat "$work/$program.out"; fail "$program: not told \"$told\""; }
  sums "$yard" | diff -u "$work/$program.before" - || fail "$program on the $edition yard wrote to it"
}

journal=" cannot take this program's 165-byte lines of the ledger edition: it holds the older 160-byte lines of the Quicken edition"
refused vendorpay older "LEDGER/GENJRNL.DAT$journal. A yard runs one edition" quicken
refused tickentry older "LEDGER/GENJRNL.DAT$journal. A yard runs one edition" quicken
refused periodclose older "The period was not closed: the general journal $work/periodclose/LEDGER/GENJRNL.DAT$journal (a yard runs one edition). Nothing was written and the period is still open." quicken
refused periodclosebridge current "The period was not closed: the general journal $work/periodclosebridge/LEDGER/GENJRNL.DAT cannot take this program's older 160-byte lines of the Quicken edition: it holds the 165-byte lines of the ledger edition (a yard runs one edition). Nothing was written and the period is still open." ledger
echo "PASS: each edition's postings refused on the other edition's yard, nothing written"
