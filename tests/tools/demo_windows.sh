# Sourced by the tests of demo windows: a private X server, the demo sessions that open windows on
# it, and the program's processes running from a demo yard's copy. The script that sources it has
# `fail` (says why and exits) and an array `sessions` of the sessions it started.

# start_display WORK: an Xvfb server of the test's own; sets `display` (":N") and `xvfb` (its pid).
start_display() {
  command -v Xvfb >/dev/null || fail "Xvfb is not installed (bash scripts/setup.sh)"
  exec 5>"$1/display"
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >"$1/xvfb.log" 2>&1 &
  xvfb=$!
  # Waits are hang guards of five minutes, as the suite's (a busy machine, a sanitizer build).
  for _ in $(seq 1 3000); do [ -s "$1/display" ] && break; sleep 0.1; done
  display=:$(head -n 1 "$1/display")
}

# session_outputs WORK: what each session printed (WORK/session-N.txt), for a failure.
session_outputs() {
  for out in "$1"/session-*.txt; do echo "--- $out"; cat "$out"; done
}

# start_session SESSION_SCRIPT PROGRAM DEMO_DIR BUILD_DIR OUT: a demo session with a display, in
# the background, added to `sessions`.
start_session() {
  # In the sanitizer build: Qt's X platform reads the keyboard's names with strndup over buffers
  # that hold no NUL (libxkbcommon-x11), which strict string checks report; the rest stay.
  DISPLAY=$display QT_QPA_PLATFORM=xcb BUILD_DIR=$4 \
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0 \
    bash "$1" "$2" "$3" >"$5" 2>&1 &
  sessions+=($!)
}

# windows PROGRAM YARD: the processes of the program running from the yard's copy (a copy since
# replaced shows as deleted).
windows() {
  for pid in $(pgrep -x "$1" || true); do
    case "$(readlink "/proc/$pid/exe" 2>/dev/null || true)" in "$2/$1"*) echo "$pid" ;; esac
  done
}
