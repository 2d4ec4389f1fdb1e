#!/usr/bin/env bash
# What the screens tool leaves in the temporary folder when it draws on a screen of a given size:
#   screens_temporary_folder_test.sh SCREENS SOURCE_DIR WORK_DIR
# Run on a temporary folder open to every user (as /tmp), with nothing at the name the tool once
# wrote the screen's description at (TMPDIR/corvane-screen-WxH-PID.json), and with a file or a
# link to a file of another user's left at that name: each run draws its picture on a screen of
# the size asked for, and the temporary folder is left as it was, the other user's file, link and
# what the link points to untouched.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 SCREENS SOURCE_DIR WORK_DIR" >&2; exit 2; }
screens=$1 source_dir=$2 work=$3
rm -rf "$work"
mkdir -p "$work/yard"
mkdir -m 700 "$work/runtime"
cp "$source_dir/tests/tools/VENDORS.TXT" "$work/yard/"
fail() { echo "FAIL: $*"; cat "$work/out.txt"; exit 1; }
other=4242  # the other user, a number no one on the machine has
theirs="the other user's file"

# The picture's width and height, from its PNG header.
picture_size() {
  local b
  b=($(od -An -tu1 -j16 -N8 "$1"))
  echo "$(( (b[0] << 24) + (b[1] << 16) + (b[2] << 8) + b[3] )) $(( (b[4] << 24) + (b[5] << 16) + (b[6] << 8) + b[7] ))"
}

for left in nothing file link; do
  tmp=$work/tmp-$left
  mkdir -m 1777 "$tmp"
  echo "$theirs" > "$work/theirs-$left"
  # What is left at the old name is named by the shell's process number, which exec hands on to
  # the tool.
  status=0
  env TMPDIR="$tmp" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
      LEFT=$left OTHER=$other THEIRS="$theirs" TARGET="$work/theirs-$left" SCREENS="$screens" \
      YARD="$work/yard" PICTURE="$work/$left.png" bash -c '
    at=$TMPDIR/corvane-screen-1280x1024-$$.json
    case $LEFT in
      file) echo "$THEIRS" > "$at" ;;
      link) ln -s "$TARGET" "$at" ;;
    esac
    [ "$LEFT" = nothing ] || [ "$(id -u)" -ne 0 ] || chown -h "$OTHER:$OTHER" "$at"
    exec "$SCREENS" --screen 1280x1024 sampleprog "$YARD" "$PICTURE"' >"$work/out.txt" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "$left left at the old name: screens ended with $status"
  # The start form opens maximized: the screen described, not the offscreen platform's own 800 x 600.
  read -r width height < <(picture_size "$work/$left.png")
  [ "$width" -gt 1200 ] && [ "$width" -le 1280 ] && [ "$height" -gt 950 ] && [ "$height" -le 1024 ] ||
    fail "$left left at the old name: a picture of $width x $height, not of the 1280 x 1024 screen"
  [ "$(cat "$work/theirs-$left")" = "$theirs" ] || fail "$left left at the old name: the other user's file was written"
  # Nothing but what the other user left.
  files=$(cd "$tmp" && ls -A)
  case $left in
    nothing) [ -z "$files" ] || fail "left in the temporary folder: $files" ;;
    file) [ "$files" = "$(basename "$tmp"/corvane-screen-*)" ] && [ "$(cat "$tmp/$files")" = "$theirs" ] ||
            fail "in the temporary folder: $files, the other user's file written or another left" ;;
    link) [ "$files" = "$(basename "$tmp"/corvane-screen-*)" ] && [ "$(readlink "$tmp/$files")" = "$work/theirs-$left" ] ||
            fail "in the temporary folder: $files, the other user's link changed or another file left" ;;
  esac
done
echo "PASS: nothing of the runs left in the temporary folder; the other user's file and link untouched"
