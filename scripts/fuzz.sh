#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang and libFuzzer into build-fuzz/ and runs each for a
# bounded time (FUZZ_SECONDS, 30 by default) starting from its committed corpus,
# fuzz/corpus/NAME. New inputs are kept in build-fuzz/corpus/NAME, never in the committed
# corpus. A crash, a sanitizer report, a leak, a hang or running out of memory fails the run:
# the input that did it is kept in build-fuzz/crashes/NAME/ and its path printed; it replays
# with build-fuzz/NAME_fuzz PATH.
#   bash scripts/fuzz.sh [NAME...]     (every target when none is named)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-30}
cmake -S fuzz -B "$BUILD_DIR" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}"

if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for t in "$BUILD_DIR"/*_fuzz; do names+=("$(basename "$t" _fuzz)"); done
fi

failed=()
for name in "${names[@]}"; do
  target="$BUILD_DIR/${name}_fuzz"
  [ -x "$target" ] || { echo "fuzz: no target $name" >&2; failed+=("$name"); continue; }
  work="$BUILD_DIR/corpus/$name"
  crashes="$BUILD_DIR/crashes/$name"
  log="$BUILD_DIR/$name.log"
  rm -rf "$crashes"
  mkdir -p "$work" "$crashes" "fuzz/corpus/$name"
  if "$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$crashes/" "$work" "fuzz/corpus/$name" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "fuzz: $name: ${runs:-?} runs in ${SECONDS_EACH} s, nothing found"
  else
    failed+=("$name")
    echo "fuzz: $name FAILED (log: $log); the input that did it:"
    find "$crashes" -type f | sed 's/^/    /'
    grep -E "ERROR|runtime error|==[0-9]+==|SUMMARY|^ +#[0-9]+ " "$log" | head -40 | sed 's/^/    /'
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
