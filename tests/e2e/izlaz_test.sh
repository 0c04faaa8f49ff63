#!/usr/bin/env bash
# The menu's exit item ends the program with 1 and a cleared terminal.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start
keys Down Down
wait_for_colours 3 5 34/42 || fail "Down Down did not reach Izlaz"
keys Enter
[[ $(exit_status) == 1 ]] || fail "Izlaz did not end with 1"
wait_for_no_text "Izlaz" || fail "the screen was not cleared"
pass
