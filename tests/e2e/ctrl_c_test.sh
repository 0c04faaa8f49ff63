#!/usr/bin/env bash
# Ctrl-C ends the program with 255 and leaves the screen readable with ^C
# on it, the terminal back in its normal modes.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start
keys C-c
[[ $(exit_status) == 255 ]] || fail "Ctrl-C did not end with 255"
wait_for_text "^C" || fail "^C is not left on the terminal"
has_text " ≡  Tizo 6/45      Tizo 7/39     Konfiguracija    Pomoc" || fail "the menu bar is not left readable"
# The screen's text stays as plain text: no colours or other modes linger.
line=$(screen_colours | grep -F '^C')
[[ $line != *$'\e'* ]] || fail "the ^C line carries escape sequences: $(cat -v <<<"$line")"

literal "stty -a >'$E2E_DIR/stty'"
keys Enter
poll test -s "$E2E_DIR/stty" || fail "stty did not run"
modes=" $(tr '\n;' '  ' <"$E2E_DIR/stty") "
[[ $modes == *" echo "* && $modes == *" icanon "* ]] || fail "echo and line editing are not back: $modes"
pass
