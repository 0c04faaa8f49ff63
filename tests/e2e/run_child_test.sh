#!/usr/bin/env bash
# Dos Shell hands the terminal to the login shell, with the screen's note
# above it; Ctrl-C there is the shell's; leaving it brings the desktop back.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start
keys Enter
wait_for_row 1 "Unesite EXIT za vracanje u program..." || fail "the shell's note is not at the top"
literal "echo inner-\$((1 + 1))"
keys Enter
wait_for_text "inner-2" || fail "the shell does not run commands"

# Typed before the shell has drawn its new prompt, the first letters are
# eaten by its handling of the interrupt: wait for the cursor to move on.
row=$(cursor_row)
keys C-c
poll cursor_left_row "$row" || fail "the shell did not answer Ctrl-C"
literal "echo still-\$((2 + 2))"
keys Enter
wait_for_text "still-4" || fail "the shell is gone after Ctrl-C"
[[ ! -e $E2E_DIR/exit ]] || fail "Ctrl-C in the shell ended the program"

literal "exit"
keys Enter
wait_for_row 1 "Pomoc" || fail "the desktop did not come back"
no_text "inner-2" || fail "the shell's output is still on the screen"
wait_for_colours 3 3 34/42 || fail "Dos Shell is not highlighted on the way back"
keys Down
wait_for_colours 3 4 34/42 || fail "the keys do not work after the shell"

keys Escape
[[ $(exit_status) == 0 ]] || fail "Esc did not end with 0"
pass
