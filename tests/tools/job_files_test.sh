#!/usr/bin/env bash
# The demo's print server keeps each job in a file of its own:
#   job_files_test.sh SOURCE_DIR WORK_DIR
# starts scripts/test-services.sh as the demo does (raw jobs named by the demo's program) with a
# capture folder of another user that already holds an earlier session's job 007, prints a raw
# job titled "AAAAAA" as the programs title them on one queue, a PDF titled by its program on
# another and the raw job again under a title that would name another folder, one after the
# other, and checks the files: numbered on from 007 in the order the jobs arrived, named by what
# each is (the program; a title cut to a plain name), the raw job byte for byte as sent with its
# readable text beside it, the PDF as sent with no text beside it, every file the folder owner's,
# and nothing else.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 SOURCE_DIR WORK_DIR" >&2; exit 2; }
source_dir=$1 work=$2
rm -rf "$work"
mkdir -p "$work/printed"
printed="$work/printed"
: >"$printed/007-Corvane-Earlier.pdf"
chown -R nobody "$printed"

# A dot-matrix job: pitch and bold codes, an escape with a parameter byte, CR LF line ends, a
# lone CR, Windows-1252 letters, a form feed between pages and one that ejects the last.
printf '\017\033EHEAD\033F\r\nCAF\351 \200 5\022\033!\010\r\nA\rB\r\n\014PAGE TWO\r\n\014' >"$work/raw.prn"
cat >"$work/expected.txt" <<'EOF'
HEAD
CAFé € 5
A
B
---- page 2 ----
PAGE TWO
EOF
printf '%%PDF-1.4\n%% a page document as the programs send it\n%%%%EOF\n' >"$work/page.pdf"

fail() { echo "FAIL: $*"; ls -la "$printed"; exit 1; }

services=$(bash "$source_dir/scripts/test-services.sh" start --raw-jobs-named tickreport "$printed" \
           Corvane-JobA Corvane-JobB) ||
  fail "the print server did not start"
eval "$services"
trap 'bash "$source_dir/scripts/test-services.sh" stop' EXIT

# Sends one job (queue, title, file) and waits until it has printed, so that the order of
# arrival is known.
print_job() {
  lp -d "$1" -t "$2" -o raw "$3" >/dev/null || fail "lp refused $3 on $1"
  for _ in $(seq 1 300); do
    [ -z "$(lpstat -o "$1" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  fail "the job $3 on $1 did not finish in 30 s"
}
print_job Corvane-JobA AAAAAA "$work/raw.prn"
print_job Corvane-JobB vendorpay "$work/page.pdf"
print_job Corvane-JobA "../../Feed report/2" "$work/raw.prn"

cmp "$work/raw.prn" "$printed/008-tickreport.prn" || fail "the first raw job is not the bytes sent"
diff -u "$work/expected.txt" "$printed/008-tickreport.txt" || fail "the raw job's text is not as expected"
cmp "$work/page.pdf" "$printed/009-vendorpay.pdf" || fail "the PDF is not the bytes sent"
cmp "$work/raw.prn" "$printed/010-Feed-report-2.prn" || fail "the second raw job is not the bytes sent"
cmp "$work/expected.txt" "$printed/010-Feed-report-2.txt" || fail "the second raw job's text is not as expected"
listing=$(cd "$printed" && ls | tr '\n' ' ')
[ "$listing" = "007-Corvane-Earlier.pdf 008-tickreport.prn 008-tickreport.txt 009-vendorpay.pdf 010-Feed-report-2.prn 010-Feed-report-2.txt " ] ||
  fail "other files than the jobs' in the capture folder: $listing"
[ -z "$(find "$work" -newer "$work/raw.prn" -name '*report*' ! -path "$printed/*")" ] ||
  fail "a job's title put a file outside the capture folder"
[ -z "$(find "$printed" ! -user nobody)" ] || fail "printouts that are not the capture folder owner's: $(find "$printed" ! -user nobody)"
echo "PASS: three jobs in files 008 to 010, named by what they are"
