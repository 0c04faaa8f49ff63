#!/usr/bin/env bash
# Ctrl-Z hands the terminal back to the shell; fg brings the program back,
# repainted and where it was.
source "$(dirname "$0")/lib.sh" "$@"

e2e_shell
# Started alone: the shell would go on with the rest of a command list as
# soon as the program stops. fg reports its exit status in the end.
literal "'$E2E_BIN'"
keys Enter
wait_for_row 1 "Pomoc" || fail "the desktop did not come up"
keys Down
wait_for_colours 3 4 34/42 || fail "Down did not move the highlight"

keys C-z
wait_for_no_text "Pomoc" || fail "Ctrl-Z did not give the terminal back"
literal "echo jobs-\$((2 + 3))"
keys Enter
wait_for_text "jobs-5" || fail "the shell does not answer after Ctrl-Z"
[[ ! -e $E2E_DIR/exit ]] || fail "the program ended on Ctrl-Z"

literal "fg; echo EXIT=\$? >'$E2E_DIR/exit'"
keys Enter
wait_for_row 1 "Pomoc" || fail "fg did not bring the screen back"
wait_for_colours 3 4 34/42 || fail "the highlight is not where it was"
keys Up
wait_for_colours 3 3 34/42 || fail "the keys do not work after fg"

keys Escape
[[ $(exit_status) == 0 ]] || fail "Esc did not end with 0"
pass
