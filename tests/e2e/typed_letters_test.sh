#!/usr/bin/env bash
# Croatian letters typed in a UTF-8 terminal reach the settings file as the
# plain letters the program writes them with; a character the PC's code
# page lacks is refused and takes nothing with it.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start
keys Right Right Right
wait_for_text "Korisnik" || fail "the Konfiguracija menu did not open"
keys Enter
wait_for_text "Ime:" || fail "the user-name window did not come up"
literal "Marko Čačić€ĐŠŽ"
wait_for_text "Marko Cacic" || fail "the typed name is not shown as 'Marko Cacic'"
keys Enter
wait_for_no_text "Ime:" || fail "the desktop did not come back"
stored() { cmp -s "$E2E_DIR/tizo.ini" <(printf 'Marko CacicDSZ\r\noff\r\n\r\n'); }
poll stored || fail "tizo.ini holds: $(od -An -c "$E2E_DIR/tizo.ini")"
keys Escape
[[ $(exit_status) == 0 ]] || fail "Esc did not end with 0"

pass
