#!/usr/bin/env bash
# Start-up on a real terminal: a missing settings file ends with its message
# left readable after the program is gone, and a password set in the dialog
# is asked for at the next start.
source "$(dirname "$0")/lib.sh" "$@"

ini_bytes() { od -An -c "$E2E_DIR/tizo.ini" | tr -s ' \n' ' '; }

rm "$E2E_DIR/tizo.ini"
e2e_shell
e2e_run_tizo
[[ $(exit_status) == 1 ]] || fail "a missing tizo.ini did not end with 1"
wait_for_text "   Greska u otvaranju datoteke TIZO.INI - greska 1 - prekid programa" ||
  fail "the error-1 message is not readable after the exit"
has_text "Provjeravanje datoteke TIZO.INI..." || fail "the progress line before the message is gone"
# Only the one-program lock, which holds nothing, may have been added.
[[ $(ls "$E2E_DIR" | grep -vx 'tizo.run' | sort | tr '\n' ' ') == "exit max6.col max7.col " ]] ||
  fail "the program changed the data directory: $(ls "$E2E_DIR")"

# Konfiguracija, Sifra: set the password "tajna".
printf 'Ana\r\noff\r\n\r\n' >"$E2E_DIR/tizo.ini"
chmod 644 "$E2E_DIR/tizo.ini"
e2e_run_tizo
wait_for_row 1 'Pomoc' || fail "the desktop did not come up"
keys Right Right Right Down Enter
wait_for_text "Sifra:" || fail "the password dialog did not open"
literal tajna
keys Enter
wait_for_no_text "Sifra:" || fail "the password dialog did not close"
keys Escape
[[ $(exit_status) == 0 ]] || fail "Esc did not end with 0"
[[ $(ini_bytes) == " A n a \r \n o n \r \n t a j n a \r \n " ]] || fail "tizo.ini holds$(ini_bytes)"
[[ $(stat -c %a "$E2E_DIR/tizo.ini") == 600 ]] || fail "tizo.ini has mode $(stat -c %a "$E2E_DIR/tizo.ini")"

# The next start asks for it: a wrong one ends with 1 and its message.
e2e_run_tizo
wait_for_text "Sifra:" || fail "no password was asked for"
literal kriva
keys Enter
[[ $(exit_status) == 1 ]] || fail "a wrong password did not end with 1"
wait_for_text "Nepostojeca sifra!" || fail "the wrong-password message is not readable after the exit"

# The right one in other letter case opens the desktop.
e2e_run_tizo
wait_for_text "Sifra:" || fail "no password was asked for the second time"
literal TAJNA
keys Enter
wait_for_row 1 'Pomoc' || fail "the right password did not open the desktop"
keys Escape
[[ $(exit_status) == 0 ]] || fail "Esc after the password did not end with 0"

pass
