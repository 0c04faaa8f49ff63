#!/usr/bin/env bash
# A window smaller than 80 x 25 shows a notice instead of the screen; once it
# is large enough again the screen is back as it was, nothing lost.
source "$(dirname "$0")/lib.sh" "$@"

notice="Prozor je premalen (79 x 25): potrebno je najmanje 80 x 25."

e2e_start
tmux_ resize-window -t e2e -x 79 -y 25
wait_for_text "$notice" || fail "no notice at 79 x 25"
no_text "Pomoc" || fail "the screen is still shown at 79 x 25"

# Keys typed meanwhile are not acted on unseen.
keys Down
tmux_ resize-window -t e2e -x 30 -y 10
wait_for_text "Prozor je premalen (30 x 10)" || fail "no notice at 30 x 10"

tmux_ resize-window -t e2e -x 80 -y 25
wait_for_row 1 "Pomoc" || fail "the screen did not come back at 80 x 25"
no_text "Prozor je premalen" || fail "the notice stayed"
row=$(row_text 5)
[[ ${row:0:22} == "│ Izlaz          Esc │" ]] || fail "the menu is not back whole: $row"
wait_for_colours 3 3 34/42 || fail "the highlight is not where it was"
expect_colours 3 4 30/47 "the Down pressed while small was acted on"

# Larger is fine: the screen stays at the top left.
tmux_ resize-window -t e2e -x 100 -y 30
wait_for_row 1 "Pomoc" || fail "the screen is not shown at 100 x 30"
no_text "Prozor je premalen" || fail "a notice at 100 x 30"
[[ $(row_text 26) == "" ]] || fail "row 26 is not blank: $(row_text 26)"

keys Escape
[[ $(exit_status) == 0 ]] || fail "Esc did not end with 0"
pass
