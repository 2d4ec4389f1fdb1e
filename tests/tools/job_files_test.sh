#!/usr/bin/env bash
# The demo's print server keeps each job in a file of its own:
#   job_files_test.sh SOURCE_DIR WORK_DIR
# starts scripts/test-services.sh with a capture folder that already holds an earlier session's
# job 007, prints a raw job on one queue, a PDF on another and the raw job again, one after the
# other, and checks the files: numbered on from 007 in the order the jobs arrived, named by the
# queue, the raw job byte for byte as sent with its readable text beside it, the PDF as sent
# with no text beside it, and nothing else.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 SOURCE_DIR WORK_DIR" >&2; exit 2; }
source_dir=$1 work=$2
rm -rf "$work"
mkdir -p "$work/printed"
printed="$work/printed"
: >"$printed/007-Corvane-Earlier.pdf"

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

services=$(bash "$source_dir/scripts/test-services.sh" start "$printed" Corvane-JobA Corvane-JobB) ||
  fail "the print server did not start"
eval "$services"
trap 'bash "$source_dir/scripts/test-services.sh" stop' EXIT

# Sends one job and waits until it has printed, so that the order of arrival is known.
print_job() {
  lp -d "$1" -o raw "$2" >/dev/null || fail "lp refused $2 on $1"
  for _ in $(seq 1 300); do
    [ -z "$(lpstat -o "$1" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  fail "the job $2 on $1 did not finish in 30 s"
}
print_job Corvane-JobA "$work/raw.prn"
print_job Corvane-JobB "$work/page.pdf"
print_job Corvane-JobA "$work/raw.prn"

cmp "$work/raw.prn" "$printed/008-Corvane-JobA.prn" || fail "the first raw job is not the bytes sent"
diff -u "$work/expected.txt" "$printed/008-Corvane-JobA.txt" || fail "the raw job's text is not as expected"
cmp "$work/page.pdf" "$printed/009-Corvane-JobB.pdf" || fail "the PDF is not the bytes sent"
cmp "$work/raw.prn" "$printed/010-Corvane-JobA.prn" || fail "the second raw job is not the bytes sent"
cmp "$work/expected.txt" "$printed/010-Corvane-JobA.txt" || fail "the second raw job's text is not as expected"
listing=$(cd "$printed" && ls | tr '\n' ' ')
[ "$listing" = "007-Corvane-Earlier.pdf 008-Corvane-JobA.prn 008-Corvane-JobA.txt 009-Corvane-JobB.pdf 010-Corvane-JobA.prn 010-Corvane-JobA.txt " ] ||
  fail "other files than the jobs' in the capture folder: $listing"
echo "PASS: three jobs in files 008 to 010"
