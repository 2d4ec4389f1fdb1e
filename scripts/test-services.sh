#!/usr/bin/env bash
# Private services for the tests: a CUPS server on loopback with capture queues.
#
#   eval "$(bash scripts/test-services.sh start)"   starts it and prints the export lines
#   bash scripts/test-services.sh start [--raw-jobs-named NAME] [--stop-with PID] CAPTURE QUEUE...
#                                                   the demo's printer (scripts/demo-session.sh):
#                                                   these queues only (the first the default),
#                                                   each job in a file of its own in CAPTURE;
#                                                   stopped by itself once process PID has ended
#   bash scripts/test-services.sh stop [DIR]        stops it (DIR, or CORVANE_CUPS_DIR)
#
# The server keeps everything under one temporary folder (configuration, spool, cache, state,
# logs) and listens on 127.0.0.1 at a free port and on a local socket. Its queues print through
# a tiny backend that writes each job's bytes into the capture folder, by the queue's name (the
# path of its device URI, corvanecap:/NAME). For the tests, every job of a queue is appended to
# one file, CAPTURE/NAME, so that a test compares the bytes that arrived after its own offset.
# For the demo, every job is a file of its own, numbered in the order the jobs ended (after the
# highest number already in the folder, so one session's jobs follow the last session's) and
# named by what it is: the job's title (a page document carries its program's name), or, for a
# raw job, whose title "AAAAAA" names nothing, the NAME given (the program the demo runs) or else
# the queue. NNN-NAME.pdf for a page document (a PDF), NNN-NAME.prn for a raw job as it arrived,
# and beside it NNN-NAME.txt, the job as text a person can read (scripts/readable-job.pl: control
# codes taken out, form feeds as page breaks); the files belong to the capture folder's owner.
# Servers of two demo sessions may share one capture folder: each server also lists the files
# its own jobs became in its folder (CORVANE_CUPS_DIR/printed-jobs, one name a line), so that a
# session names only its own printouts.
# A title is anybody's text: only letters, digits, "_", "." and "-" of it make the name.
# Starting the server and administering it need root (over the local socket, as on a normal
# server); the demo starts it through sudo when it is not root.
#
# Queues: Corvane-Raw (the default), Corvane-Report, Corvane-Page, Corvane-Tickets (the ticket
# report's), Corvane-Trail (the period close's audit trail), Corvane-Voucher (the payment
# programs' vouchers), Corvane-Register (the customer payments' register), Corvane-Script (the
# scenario runner's page documents), Corvane-WriteFaults (the fault harness's runs),
# Corvane-SecondClose (the demo yard closed twice), Corvane-Zeta, and Corvane-Rejecting, which
# refuses jobs so that a failure after the open can be tested. Tests that run at the same time
# each print on a queue of their own.
set -euo pipefail

QUEUES=(Corvane-Raw Corvane-Report Corvane-Page Corvane-Tickets Corvane-Trail Corvane-TrailPage Corvane-Voucher Corvane-Register Corvane-Script Corvane-WriteFaults Corvane-SecondClose Corvane-Zeta Corvane-Rejecting)
REJECTING_QUEUE=Corvane-Rejecting

fail() {
  echo "test-services: $*" >&2
  # The caller evaluates what start prints: make that evaluation fail too.
  echo "echo 'test-services: the private CUPS server did not start' >&2; false"
  exit 1
}

# start [--raw-jobs-named NAME] [--stop-with PID] [CAPTURE QUEUE...]
start() {
  local capture_dir="" each_job=no raw_name="" watch_pid=""
  while [ $# -gt 0 ]; do
    case "$1" in
      --raw-jobs-named) [ $# -ge 2 ] || fail "--raw-jobs-named needs a name"; raw_name=$2; shift 2 ;;
      --stop-with) [ $# -ge 2 ] || fail "--stop-with needs a process number"; watch_pid=$2; shift 2 ;;
      *) break ;;
    esac
  done
  case "$raw_name" in *[!A-Za-z0-9_.-]*|.*) fail "bad name for raw jobs: $raw_name" ;; esac
  case "$watch_pid" in *[!0-9]*) fail "bad process number: $watch_pid" ;; esac
  if [ $# -gt 0 ]; then
    each_job=yes
    [ $# -ge 2 ] || fail "start CAPTURE QUEUE...: name at least one queue"
    capture_dir=$1
    shift
    QUEUES=("$@")
    # The folder's name goes into the backend script: plain path characters only.
    case "$capture_dir" in
      /*) ;;
      *) capture_dir="$PWD/$capture_dir" ;;
    esac
    case "$capture_dir" in *[!A-Za-z0-9_./+-]*) fail "capture folder name with other than letters, digits and _ . / + -: $capture_dir" ;; esac
    local q
    for q in "${QUEUES[@]}"; do
      case "$q" in ''|.*|*[!A-Za-z0-9_.-]*) fail "bad queue name: $q" ;; esac
    done
  fi
  [ "$(id -u)" -eq 0 ] || fail "cupsd must be started as root (run the tests as root)"
  command -v cupsd >/dev/null || fail "cupsd is not installed (bash scripts/setup.sh)"
  command -v lpadmin >/dev/null || fail "lpadmin is not installed (bash scripts/setup.sh)"

  local dir
  dir=$(mktemp -d /tmp/corvane-cups.XXXXXX)
  chmod 755 "$dir"
  mkdir -p "$dir"/{etc,spool,cache,state,tmp,log,capture,bin/backend}
  [ -n "$capture_dir" ] || capture_dir="$dir/capture"
  mkdir -p "$capture_dir" || { stop_dir "$dir"; fail "cannot make the capture folder $capture_dir"; }
  chmod 755 "$capture_dir"
  local sock="$dir/cups.sock"

  # Server binaries: the system's filters, daemons and drivers, and our one backend.
  local sys=/usr/lib/cups
  for sub in filter daemon driver monitor notifier cgi-bin; do
    [ -e "$sys/$sub" ] && ln -s "$sys/$sub" "$dir/bin/$sub"
  done
  cp "$(dirname "$0")/readable-job.pl" "$dir/bin/readable-job" || { stop_dir "$dir"; fail "cannot copy readable-job.pl"; }
  cat >"$dir/bin/backend/corvanecap" <<EOF
#!/bin/sh
# Writes the job's bytes into $capture_dir by the queue's name, NAME, the path of the device
# URI: appended to NAME (each_job=no), or (each_job=yes) as a file of its own named by the job's
# title (the raw jobs' "AAAAAA" by raw_name, or else by the queue): NNN-TITLE.pdf or
# NNN-TITLE.prn with NNN-TITLE.txt beside it.
umask 022
each_job=$each_job
capture=$capture_dir
raw_name=$raw_name
if [ \$# -eq 0 ]; then
  echo 'direct corvanecap "Unknown" "Corvane test capture"'
  exit 0
fi
name=\${DEVICE_URI#corvanecap:}
name=\${name#/}
case "\$name" in
  ''|.*|*[!A-Za-z0-9_.-]*) echo "ERROR: bad capture name in \$DEVICE_URI" >&2; exit 1 ;;
esac
if [ "\$each_job" = no ]; then
  if [ \$# -ge 6 ]; then
    cat "\$6" >>"\$capture/\$name" || exit 1
  else
    cat >>"\$capture/\$name" || exit 1
  fi
  exit 0
fi
# What the job is: its title, cut to the characters of a plain file name (a title is anybody's
# text, so it never names another folder); the raw jobs' title names nothing.
title=\$(printf '%s' "\${3:-}" | tr -c 'A-Za-z0-9_.-' '-' | cut -c1-40 | sed 's/^[.-]*//')
case "\$title" in
  ''|AAAAAA) title=\${raw_name:-\$name} ;;
esac
# The job arrives whole under a hidden name first; only then does it get its number.
job="\$capture/.arriving-\$\$"
if [ \$# -ge 6 ]; then
  cat "\$6" >"\$job" || { rm -f "\$job"; exit 1; }
else
  cat >"\$job" || { rm -f "\$job"; exit 1; }
fi
kind=prn
[ "\$(head -c 5 "\$job")" = "%PDF-" ] && kind=pdf
# The next number after the highest in the folder, under a lock (jobs of two queues may end
# at once).
exec 9>>"\$capture/.numbering"
flock 9 || { rm -f "\$job"; exit 1; }
last=\$(ls "\$capture" | sed -n 's/^\([0-9][0-9]*\)-.*/\1/p' | sort -n | tail -n 1)
base="\$capture/\$(printf '%03d' "\$(expr "\${last:-0}" + 1)")-\$title"
mv "\$job" "\$base.\$kind" || { rm -f "\$job"; exit 1; }
exec 9>&-
# The readable text is a help to the reader: the job has arrived even when it cannot be made.
if [ "\$kind" = prn ]; then
  if perl "$dir/bin/readable-job" <"\$base.prn" >"\$base.txt.part" 2>/dev/null; then
    mv "\$base.txt.part" "\$base.txt"
  else
    rm -f "\$base.txt.part"
  fi
fi
# The printouts belong to whoever owns the folder (the demo's user, when root runs the server).
chown --reference="\$capture" "\$base".* "\$capture/.numbering" 2>/dev/null || true
# This server's own printouts, for its session to name.
for file in "\$base".*; do
  printf '%s\n' "\${file##*/}" >>"$dir/printed-jobs"
done
exit 0
EOF
  chmod 700 "$dir/bin/backend/corvanecap"

  cat >"$dir/etc/cups-files.conf" <<EOF
ServerRoot $dir/etc
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
ServerBin $dir/bin
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
FileDevice Yes
SystemGroup root
PeerCred on
EOF

  local port="" pid="" tries
  for tries in 1 2 3 4 5; do
    port=$(( 20000 + RANDOM % 40000 ))
    # Skip a port that something already answers on.
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then continue; fi
    write_cupsd_conf "$dir" "$port" "$sock"
    cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
      </dev/null >>"$dir/log/cupsd.out" 2>&1 &
    pid=$!
    echo "$pid" >"$dir/cupsd.pid"
    if wait_ready "$sock" "$port" "$pid"; then break; fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
  done
  if [ -z "$pid" ]; then
    tail -n 20 "$dir/log/error_log" "$dir/log/cupsd.out" >&2 2>/dev/null || true
    fail "cupsd did not start (logs in $dir/log)"
  fi

  local q
  for q in "${QUEUES[@]}"; do
    lpadmin -h "$sock" -p "$q" -E -v "corvanecap:/$q" >/dev/null 2>&1 \
      || { stop_dir "$dir"; fail "could not add the queue $q"; }
  done
  lpadmin -h "$sock" -d "${QUEUES[0]}" >/dev/null 2>&1 || { stop_dir "$dir"; fail "could not set the default queue"; }
  for q in "${QUEUES[@]}"; do
    [ "$q" = "$REJECTING_QUEUE" ] || continue
    cupsreject -h "$sock" "$q" >/dev/null 2>&1 || { stop_dir "$dir"; fail "could not make $q refuse jobs"; }
  done

  # The demo's server goes with the session that started it, however that session ends (its
  # user may not be able to stop a server that root runs).
  if [ -n "$watch_pid" ]; then
    setsid bash -c 'while kill -0 "$1" 2>/dev/null; do sleep 1; done; bash "$2" stop "$3"' \
      watch "$watch_pid" "$(realpath "$0")" "$dir" </dev/null >/dev/null 2>&1 &
  fi

  echo "export CUPS_SERVER=127.0.0.1:$port"
  echo "export CORVANE_CUPS_DIR=$dir"
  echo "export CORVANE_CUPS_CAPTURE=$capture_dir"
}

write_cupsd_conf() {
  local dir=$1 port=$2 sock=$3
  cat >"$dir/etc/cupsd.conf" <<EOF
LogLevel warn
MaxLogSize 0
ErrorPolicy abort-job
Listen 127.0.0.1:$port
Listen $sock
Browsing No
WebInterface No
DefaultAuthType Basic
IdleExitTimeout 0
<Location />
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit Create-Job Print-Job Print-URI Validate-Job>
    Order deny,allow
  </Limit>
  <Limit Send-Document Send-URI Hold-Job Release-Job Restart-Job Purge-Jobs Set-Job-Attributes Create-Job-Subscription Renew-Subscription Cancel-Subscription Get-Notifications Reprocess-Job Cancel-Current-Job Suspend-Current-Job Resume-Job Cancel-My-Jobs Close-Job CUPS-Move-Job Cancel-Job CUPS-Authenticate-Job>
    Require user @OWNER @SYSTEM
    Order deny,allow
  </Limit>
  <Limit CUPS-Get-Document>
    AuthType Default
    Require user @OWNER @SYSTEM
    Order deny,allow
  </Limit>
  <Limit CUPS-Add-Modify-Printer CUPS-Delete-Printer CUPS-Add-Modify-Class CUPS-Delete-Class CUPS-Set-Default CUPS-Get-Devices Pause-Printer Resume-Printer Enable-Printer Disable-Printer Pause-Printer-After-Current-Job Hold-New-Jobs Release-Held-New-Jobs Deactivate-Printer Activate-Printer Restart-Printer Shutdown-Printer Startup-Printer Promote-Job Schedule-Job-After Cancel-Jobs CUPS-Accept-Jobs CUPS-Reject-Jobs>
    AuthType Default
    Require user @SYSTEM
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
}

# Waits until the server answers on both its socket and its port: at most a minute, which only a
# server that never comes up reaches (on a busy machine it may take seconds to start).
wait_ready() {
  local sock=$1 port=$2 pid=$3 i
  for i in $(seq 1 600); do
    kill -0 "$pid" 2>/dev/null || return 1
    if [ -S "$sock" ] && lpstat -h "$sock" -r 2>/dev/null | grep -q "is running" \
       && lpstat -h "127.0.0.1:$port" -r 2>/dev/null | grep -q "is running"; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Whether the process runs (a process that has ended and waits to be reaped does not).
running() {
  local _pid _name state
  read -r _pid _name state _ < "/proc/$1/stat" 2>/dev/null || return 1
  [ "$state" != Z ]
}

stop_dir() {
  local dir=$1 pid
  [ -d "$dir" ] || return 0
  case "$dir" in /tmp/corvane-cups.*) ;; *) echo "test-services: not a test server folder: $dir" >&2; return 1 ;; esac
  if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    # Jobs still printing are let finish (at most 10 s), so that nothing sent is lost.
    if [ -S "$dir/cups.sock" ]; then
      for _ in $(seq 1 100); do
        [ -z "$(lpstat -h "$dir/cups.sock" -o 2>/dev/null)" ] && break
        sleep 0.1
      done
    fi
    # Stopped once it has ended: an ended server that its parent has not reaped yet (it was
    # started in the background, so its parent is whatever adopted it) is not waited for.
    if kill "$pid" 2>/dev/null; then
      for _ in $(seq 1 250); do running "$pid" || break; sleep 0.02; done
      running "$pid" && kill -9 "$pid" 2>/dev/null || true
    fi
  fi
  rm -rf "$dir"
}

stop() {
  local dir=${1:-${CORVANE_CUPS_DIR:-}}
  if [ -z "$dir" ]; then
    echo "test-services: CORVANE_CUPS_DIR is not set; nothing to stop" >&2
    return 0
  fi
  stop_dir "$dir"
}

case "${1:-}" in
  start) shift; start "$@" ;;
  stop) shift; stop "$@" ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
