#!/usr/bin/env bash
# Keys typed while the window is too small are thrown away: a whole draw
# typed blind is not stored, and the screen comes back exactly as it was.
# Ctrl-C still ends the program there.
source "$(dirname "$0")/lib.sh" "$@"

notice="Prozor je premalen (60 x 20): potrebno je najmanje 80 x 25."

e2e_start
before=$(screen_colours)

tmux_ resize-window -t e2e -x 60 -y 20
wait_for_text "$notice" || fail "no notice at 60 x 20"
# Right, Enter on "Unos novih kola", then six numbers, each with Enter.
keys Right Enter
for number in 1 2 3 4 5 6; do
  literal "$number"
  keys Enter
done
sleep 0.5

tmux_ resize-window -t e2e -x 80 -y 25
wait_for_row 1 "Pomoc" || fail "the screen did not come back at 80 x 25"
after=$(screen_colours)
[[ $after == "$before" ]] || fail "the screen is not as it was: $(diff <(echo "$before") <(echo "$after") | head -4)"
[[ $(cat "$E2E_DIR/max6.col") == $'0\r' ]] || fail "a draw was counted: $(cat -v "$E2E_DIR/max6.col")"
[[ ! -e $E2E_DIR/6col.1 ]] || fail "a draw was stored unseen"
keys Down
wait_for_colours 3 4 34/42 || fail "the keys do not work once the screen is back"

tmux_ resize-window -t e2e -x 79 -y 25
wait_for_text "Prozor je premalen (79 x 25)" || fail "no notice at 79 x 25"
keys C-c
[[ $(exit_status) == 255 ]] || fail "Ctrl-C while small did not end with 255"
pass
