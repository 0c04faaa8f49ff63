#!/usr/bin/env bash
# Moving about the menus with the real arrow keys, in both of the forms a
# terminal sends them (normal and application cursor mode).
source "$(dirname "$0")/lib.sh" "$@"

expect_highlight() {
  wait_for_colours "$1" "$2" 34/42 || fail "$3: the highlight is not on column $1 row $2"
}

e2e_start
expect_highlight 3 3 "at start"

keys Down
expect_highlight 3 4 "Down"
expect_colours 3 3 30/47 "Down: Dos Shell no longer highlighted"
keys Up
expect_highlight 3 3 "Up"

# Application cursor mode (ESC O B) and a modified key (Ctrl+Down).
literal $'\eOB'
expect_highlight 3 4 "ESC O B"
literal $'\e[1;5A'
expect_highlight 3 3 "ESC [ 1 ; 5 A"

keys Right
wait_for_text "Unos novih kola" || fail "Right did not open the second menu"
wait_for_no_text "Dos Shell" || fail "Right left the first menu open"
keys Left
wait_for_text "Dos Shell" || fail "Left did not go back to the first menu"
wait_for_no_text "Unos novih kola" || fail "Left left the second menu open"

# Alt and a key arrive as ESC and the key: that is no Esc, which would end
# the program here.
literal $'\e.'
keys Right
wait_for_text "Unos novih kola" || fail "after Alt+. the menus no longer answer"
[[ ! -e $E2E_DIR/exit ]] || fail "Alt+. ended the program like Esc"

keys Escape
[[ $(exit_status) == 0 ]] || fail "Esc did not end with 0"
pass
