#!/usr/bin/env bash
# The disk line on row 22 as a user's own terminal shows it: the home
# directory as "~", and a data directory too long for the row shortened
# from its start, so that " bytes" ends at column 80 and the status line
# on row 23 stays whole.
source "$(dirname "$0")/lib.sh" "$@"

credit_row_whole() {
  local what=$1 got
  got=$(row_text 23)
  [[ ${got:0:26} == "$(printf '%26s' '')" && ${#got} -ge 51 && ${got:26:1} != " " ]] ||
    fail "$what: row 23 is '$got'"
  expect_colours 1 23 30/41 "$what: status line black on red"
}

# The pane's shell runs with HOME set to the data directory itself.
e2e_start
line=$(row_text 22)
[[ $line =~ ^"Disk/direktorij: ~ "+"Slobodnost: "[0-9]+" bytes"$ && ${#line} == 80 ]] ||
  fail "home directory: row 22 is '$line' (${#line} characters)"
credit_row_whole "home directory"
keys Escape
[[ $(exit_status) == 0 ]] || fail "home directory: Esc did not end with 0"
e2e_stop

deep=.local/share/tizo/kola-iz-prijasnjih-godina/arhiva-druga
mkdir -p "$E2E_DIR/$deep"
cp "$E2E_DIR"/tizo.ini "$E2E_DIR"/max6.col "$E2E_DIR"/max7.col "$E2E_DIR/$deep/"
e2e_shell
literal "cd '$deep'"
keys Enter
e2e_run_tizo
wait_for_row 1 'Pomoc' || fail "the desktop did not come up in $deep"
line=$(row_text 22)
[[ $line =~ ^"Disk/direktorij: ..."[^\ ]*"godina/arhiva-druga Slobodnost: "[0-9]+" bytes"$ && ${#line} == 80 ]] ||
  fail "deep directory: row 22 is '$line' (${#line} characters)"
credit_row_whole "deep directory"
keys Escape
[[ $(exit_status) == 0 ]] || fail "deep directory: Esc did not end with 0"

pass
