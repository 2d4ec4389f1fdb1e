#!/usr/bin/env bash
# Two builds started at the same moment into one fresh build folder, as two first runs of
# `bash scripts/demo.sh` on a fresh clone are: one configures and builds, the other says once that
# it waits, waits for it, and then has nothing to build; Ninja's record of the folder is whole, so
# a third build has nothing to do either. A build into another folder meanwhile does not wait.
#   two_builds_test.sh SOURCE_DIR WORK_DIR
# The builds are scripts/build.sh of SOURCE_DIR, building one small library into folders of
# WORK_DIR. A compiler launcher holds the first compile of the folder until the test lets it go,
# so the first build stands inside its build, holding the folder, while the other starts and
# waits: put in order by what each says and does, never by a sleep. A wait for a build is a hang
# guard of five minutes, which only a hang reaches.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 SOURCE_DIR WORK_DIR" >&2; exit 2; }
source_dir=$1 work=$2
case "$work" in /*) ;; *) work="$PWD/$work" ;; esac
target=corvane_runtime
rm -rf "$work"
mkdir -p "$work"
# The builds are let go and waited for: none outlives the test.
cleanup() {
  touch "$work/go"
  wait 2>/dev/null || true
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  for out in "$work"/*.out; do echo "--- $(basename "$out")"; cat "$out"; done
  exit 1
}

cat >"$work/launcher" <<EOF
#!/bin/sh
if mkdir "$work/compiling" 2>/dev/null; then
  while [ ! -e "$work/go" ]; do sleep 0.05; done
fi
exec "\$@"
EOF
chmod +x "$work/launcher"

# build NAME FOLDER: scripts/build.sh of the target into FOLDER, in the background; its output in
# NAME.out, its status in NAME.status once it ends.
build() {
  (
    status=0
    env SANITIZE=0 BUILD_TYPE=Release JOBS=2 BUILD_DIR="$2" CMAKE_CXX_COMPILER_LAUNCHER="$work/launcher" \
      bash "$source_dir/scripts/build.sh" "$target" >"$work/$1.out" 2>&1 || status=$?
    echo "$status" >"$work/$1.status"
  ) &
}
# until CONDITION DOING: waits for CONDITION (a command), failing after the hang guard.
until_() {
  local give_up=$((SECONDS + 300))
  until eval "$1"; do
    [ "$SECONDS" -lt "$give_up" ] || fail "still $2 after five minutes"
    sleep 0.05
  done
}
# How many times build NAME said that it waits.
waits() {
  local n
  n=$(grep -c "waiting for it to end" "$work/$1.out" 2>/dev/null || true)
  echo "${n:-0}"
}

folder=$work/build
build one "$folder"
build two "$folder"
# One build holds its first compile; the other has said that it waits (or, not waiting, ended).
until_ '[ -d "$work/compiling" ] && { [ $(( $(waits one) + $(waits two) )) -ge 1 ] || [ -e "$work/one.status" ] || [ -e "$work/two.status" ]; }' \
  "waiting for a build to compile and the other to wait"
[ $(( $(waits one) + $(waits two) )) -ge 1 ] || fail "a build into the folder another build holds did not wait"

# Another folder is built meanwhile, to its end: it waits for nobody.
build other "$work/other"
until_ '[ -e "$work/other.status" ]' "building the other folder while the first build stands"
[ "$(cat "$work/other.status")" = 0 ] || fail "the build into another folder failed"
[ "$(waits other)" = 0 ] || fail "the build into another folder waited"

touch "$work/go"
until_ '[ -e "$work/one.status" ] && [ -e "$work/two.status" ]' "building"
for name in one two; do
  [ "$(cat "$work/$name.status")" = 0 ] || fail "build $name failed"
done
if [ "$(waits one)" = 0 ]; then first=one second=two; else first=two second=one; fi
[ "$(waits "$first")" = 0 ] && [ "$(waits "$second")" = 1 ] ||
  fail "not one build waiting, once: $(waits one) and $(waits two) times"
grep -q "ninja: no work to do" "$work/$second.out" || fail "the build that waited had work to do"
grep -q "Building CXX" "$work/$first.out" || fail "the first build built nothing"

# A third build: nothing to do, and Ninja found its record whole.
build third "$folder"
until_ '[ -e "$work/third.status" ]' "building a third time"
[ "$(cat "$work/third.status")" = 0 ] || fail "the third build failed"
grep -q "ninja: no work to do" "$work/third.out" || fail "the third build had work to do"
[ "$(waits third)" = 0 ] || fail "the third build waited"
! grep -qi "premature end\|recovering" "$work"/*.out || fail "Ninja found its record damaged"
# Every line of the record past its heading: five fields.
awk -F'\t' 'NR > 1 && NF != 5 { bad = 1 } END { exit bad }' "$folder/.ninja_log" ||
  fail "Ninja's record has a broken line"
echo "PASS: build $second waited once and then had nothing to do"
