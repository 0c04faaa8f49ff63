#!/usr/bin/env bash
# Croatian letters typed in a locale that names no character set (C) arrive
# as the UTF-8 the terminal sends, and are stored as their plain letters.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start tmux-256color C
keys Right Right Right Enter
wait_for_text "Ime:" || fail "the user-name window did not open"
literal "Čačić Đurđa"
keys Enter
wait_for_row 1 'Pomoc' || fail "the desktop did not come back"
keys Escape
[[ $(exit_status) == 0 ]] || fail "Esc did not end with 0"
[[ $(head -c 11 "$E2E_DIR/tizo.ini") == "Cacic Durda" ]] ||
  fail "the name is stored as $(head -1 "$E2E_DIR/tizo.ini" | od -An -tx1)"
pass
