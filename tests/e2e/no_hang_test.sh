#!/usr/bin/env bash
# Nothing hangs the program: a FIFO in a data file's place is a file that
# cannot be opened, and Ctrl-C, SIGTERM and SIGHUP end a wait for another
# writer's lock at once.
source "$(dirname "$0")/lib.sh" "$@"

# This test's tizo: the one working in its data directory (other tests may
# run the same binary at the same time).
tizo_pid() {
  local pid
  for pid in $(pgrep -f "^$E2E_BIN\$"); do
    [[ $(readlink "/proc/$pid/cwd") == "$(realpath "$E2E_DIR")" ]] && echo "$pid"
  done
}

# A FIFO as a draw file: the start-up check's fault, not a blank hang.
printf '1' >"$E2E_DIR/max6.col"
mkfifo "$E2E_DIR/6col.1"
e2e_shell
e2e_run_tizo
[[ $(exit_status) == 1 ]] || fail "a FIFO as 6col.1 did not end the start with 1"
has_text "Greska u datoteci/datotekama Tiza 6/45" || fail "the fault is not shown"
e2e_stop
rm "$E2E_DIR/6col.1"
printf '0\r\n' >"$E2E_DIR/max6.col"

# Another writer holds the lock while a draw is entered.
for signal in INT TERM HUP; do
  flock -o "$E2E_DIR/tizo.lck" sleep 60 </dev/null >/dev/null 2>&1 &
  holder=$!
  sleep 0.2
  e2e_start
  keys Right Enter
  wait_for_text "Unesite brojeve novog kola:" || fail "the entry window did not open"
  literal $'1\r2\r3\r4\r5\r6\r'
  sleep 0.5
  has_text "Upisivanje brojeva" && fail "wrote while the lock was held"
  pid=$(tizo_pid)
  [[ -n $pid ]] || fail "tizo is not running"
  start=$(date +%s%N)
  if [[ $signal == INT ]]; then keys C-c; else kill -"$signal" "$pid"; fi
  while kill -0 "$pid" 2>/dev/null; do sleep 0.01; done
  elapsed=$((($(date +%s%N) - start) / 1000000))
  ((elapsed < 500)) || fail "SIG$signal took $elapsed ms to end the program"
  [[ $(exit_status) == 255 ]] || fail "SIG$signal did not end with 255"
  [[ $(cat "$E2E_DIR/max6.col") == $'0\r' ]] || fail "the counter changed"
  pkill -P "$holder" 2>/dev/null
  kill "$holder" 2>/dev/null
  wait "$holder" 2>/dev/null
  e2e_stop
  echo "ok SIG$signal: ended in $elapsed ms"
done
pass
