#!/usr/bin/env bash
# Esc ends the program with 0 and hands back a clean, working terminal.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start
keys Escape
[[ $(exit_status) == 0 ]] || fail "Esc did not end with 0"
wait_for_no_text "Tizo 6/45" || fail "the screen was not cleared"

# The shell's terminal modes are back: echo, line editing, CR to NL, flow
# control.
literal "stty -a >'$E2E_DIR/stty'"
keys Enter
poll test -s "$E2E_DIR/stty" || fail "stty did not run"
modes=" $(tr '\n;' '  ' <"$E2E_DIR/stty") "
for mode in echo icanon isig icrnl ixon opost onlcr; do
  [[ $modes == *" $mode "* ]] || fail "the terminal mode $mode is not back: $modes"
done

# What is typed shows as it is typed (the shell has no line editor of its own).
literal "echo typed-\$((6 * 7))"
wait_for_text 'echo typed-$((6 * 7))' || fail "typing does not echo"
keys Enter
wait_for_text "typed-42" || fail "the typed command did not run"
pass
