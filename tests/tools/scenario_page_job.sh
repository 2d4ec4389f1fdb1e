#!/usr/bin/env bash
# A page document printed through the scenario runner, on the tests' private CUPS server:
#   scenario_page_job.sh SCENARIO MAKEYARD QUEUE PROGRAM YARD SCRIPT TEXT...
# writes a small demo yard whose default printer is QUEUE into YARD, runs SCRIPT on it with
# PROGRAM, waits for QUEUE to finish its jobs and checks that exactly one PDF arrived on it after
# the run began (CORVANE_CUPS_CAPTURE/QUEUE, where the server appends each job) and that its
# text holds every TEXT. The run's output and the job's text are printed for a failure's reader.
set -euo pipefail
[ $# -ge 7 ] || { echo "usage: $0 SCENARIO MAKEYARD QUEUE PROGRAM YARD SCRIPT TEXT..." >&2; exit 2; }
scenario=$1 makeyard=$2 queue=$3 program=$4 yard=$5 script=$6
shift 6
if [ -z "${CUPS_SERVER:-}" ] || [ -z "${CORVANE_CUPS_CAPTURE:-}" ]; then
  echo "The private CUPS server of the tests is not running (CUPS_SERVER and CORVANE_CUPS_CAPTURE are not set)." >&2
  echo "Run the tests with 'bash scripts/test.sh', or start it first with 'eval \"\$(bash scripts/test-services.sh start)\"'." >&2
  exit 1
fi
capture="$CORVANE_CUPS_CAPTURE/$queue"

rm -rf "$yard"
"$makeyard" "$yard/" --seed 1 --size small --printer "$queue" >/dev/null
before=0
[ -f "$capture" ] && before=$(stat -c %s "$capture")

status=0
"$scenario" "$program" "$yard/" "$script" >"$yard/run.txt" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  cat "$yard/run.txt"
  echo "FAIL: the script did not run through (status $status)"
  exit 1
fi
if grep -q '^MSGBOX' "$yard/run.txt"; then
  grep '^MSGBOX' "$yard/run.txt"
  echo "FAIL: a message box was shown while printing"
  exit 1
fi

# The job is sent when the script has ended; the queue prints it on its own time.
for _ in $(seq 1 300); do
  [ -z "$(lpstat -o "$queue" 2>/dev/null)" ] && break
  sleep 0.1
done
[ -z "$(lpstat -o "$queue" 2>/dev/null)" ] || { echo "FAIL: the job on $queue did not finish in 30 s"; exit 1; }

after=0
[ -f "$capture" ] && after=$(stat -c %s "$capture")
[ "$after" -gt "$before" ] || { cat "$yard/run.txt"; echo "FAIL: nothing arrived on $queue"; exit 1; }
tail -c +"$((before + 1))" "$capture" >"$yard/job.pdf"
[ "$(head -c 5 "$yard/job.pdf")" = "%PDF-" ] || { echo "FAIL: the job on $queue is not a PDF"; exit 1; }
[ "$(grep -c '^%%EOF' "$yard/job.pdf" || true)" -eq 1 ] || { echo "FAIL: not exactly one document arrived on $queue"; exit 1; }
pdftotext -layout "$yard/job.pdf" "$yard/job.txt"
for text in "$@"; do
  grep -qF -- "$text" "$yard/job.txt" || { cat "$yard/job.txt"; echo "FAIL: the document does not show '$text'"; exit 1; }
done
echo "PASS: $program printed $(pdfinfo "$yard/job.pdf" | sed -n 's/^Pages: *//p') page(s) as a PDF on $queue"
