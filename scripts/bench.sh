#!/usr/bin/env bash
# The benchmarks bench/README.md quotes, run against what they are compared with in the same run:
#   bash scripts/bench.sh           the period close's whole "YES" close of makeyard's large
#                                   yard (seed 5), each edition, against a copy of that yard
#                                   (`cp -a`), ROUNDS rounds taken in turn; then what a save pays
#                                   for its journal (a ticket save's writes straight to the files
#                                   and through the journal) and what one fdatasync costs here.
# ROUNDS (5 by default) rounds; the medians are printed. STRACE=1 also counts the system calls
# of one close of each edition (strace -f -c, when strace is installed). Needs a build with
# Google Benchmark (bash scripts/build.sh makes build/bench/corvane_bench when it is installed).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
ROUNDS=${ROUNDS:-5}
bench=$BUILD_DIR/bench/corvane_bench
makeyard=$BUILD_DIR/tools/makeyard/makeyard
for tool in "$bench" "$makeyard"; do
  [ -x "$tool" ] || { echo "bench.sh: $tool is not built (bash scripts/build.sh)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$makeyard" "$work/yard" --size large --seed 5 >/dev/null

now_ms() { date +%s%N | awk '{ printf "%.1f", $1 / 1000000 }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

copies=() ledger=() quicken=()
for round in $(seq "$ROUNDS"); do
  start=$(now_ms)
  cp -a "$work/yard" "$work/copy"
  copies+=("$(awk -v a="$start" -v b="$(now_ms)" 'BEGIN { printf "%.1f", b - a }')")
  rm -rf "$work/copy"
  # One run of each edition's whole close (3 closes each, each of a fresh copy): ms a close.
  out=$(CORVANE_BENCH_YARD="$work/yard" "$bench" --benchmark_filter='WholeCloseYesRoad(Quicken)?/' \
        --benchmark_format=csv 2>/dev/null)
  ledger+=("$(echo "$out" | awk -F, '/"BM_WholeCloseYesRoad\/iterations/ { print $3 }')")
  quicken+=("$(echo "$out" | awk -F, '/"BM_WholeCloseYesRoadQuicken\/iterations/ { print $3 }')")
done
copy_ms=$(printf '%s\n' "${copies[@]}" | median)
ledger_ms=$(printf '%s\n' "${ledger[@]}" | median)
quicken_ms=$(printf '%s\n' "${quicken[@]}" | median)
echo "Rounds: $ROUNDS (medians; each round: cp -a of the yard, then the closes)"
echo "  copy of the yard (cp -a):   $copy_ms ms   (rounds: ${copies[*]})"
awk -v c="$copy_ms" -v l="$ledger_ms" -v q="$quicken_ms" 'BEGIN {
  printf "  ledger \"YES\" close:         %.1f ms = %.1f times the copy\n", l, l / c
  printf "  Quicken \"YES\" close:        %.1f ms = %.1f times the copy\n", q, q / c }'

if [ "${STRACE:-0}" = 1 ] && command -v strace >/dev/null; then
  for filter in 'WholeCloseYesRoad/' 'WholeCloseYesRoadQuicken/'; do
    CORVANE_BENCH_YARD="$work/yard" strace -f -c -o "$work/strace" "$bench" --benchmark_filter="$filter" \
      --benchmark_min_time=0 >/dev/null 2>&1
    # The benchmark closes 3 fresh copies; the copies' own calls are counted too.
    awk -v f="$filter" '/total$/ { printf "  system calls of 3 closes (%s, copies included): %s\n", f, $(NF - 2) }' "$work/strace"
  done
fi

echo "The save's journal (a ticket save: twelve files held, one record of each written, two grown):"
"$bench" --benchmark_filter='SaveWrites' --benchmark_repetitions="$ROUNDS" --benchmark_report_aggregates_only=true \
  2>/dev/null | awk '/_median/ { printf "  %-58s %s %s\n", $1, $2, $3 }'
"$bench" --benchmark_filter='OneSync' --benchmark_repetitions="$ROUNDS" --benchmark_report_aggregates_only=true \
  2>/dev/null | awk '/_median/ { printf "  %-58s %s %s\n", $1, $2, $3 }'
