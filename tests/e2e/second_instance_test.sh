#!/usr/bin/env bash
# A second full-screen program on a data directory that one already uses
# is refused in one line and touches nothing; the command line still runs.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start
before=$(cd "$E2E_DIR" && cat tizo.ini max6.col max7.col | od -c)
TERM=xterm "$E2E_BIN" --data "$E2E_DIR" </dev/null >"$E2E_DIR.out" 2>"$E2E_DIR.err"
code=$?
[[ $code == 1 ]] || fail "the second program ended with $code, not 1"
[[ $(cat "$E2E_DIR.err") == "tizo: Tizo je vec otvoren nad ovim direktorijem podataka. / Tizo is already open on this data directory." ]] ||
  fail "not the one line in both languages on standard error: $(cat "$E2E_DIR.err")"
[[ ! -s "$E2E_DIR.out" ]] || fail "the second program wrote to standard output"
rm -f "$E2E_DIR.out" "$E2E_DIR.err"
[[ $(cd "$E2E_DIR" && cat tizo.ini max6.col max7.col | od -c) == "$before" ]] || fail "the files changed"
"$E2E_BIN" --data "$E2E_DIR" check || fail "tizo check did not run beside the full-screen program"

# From the first program's own shell escape too.
keys Enter
wait_for_row 1 "Unesite EXIT za vracanje u program..." || fail "the shell did not open"
literal "$E2E_BIN; echo SECOND-ENDED-\$?"
keys Enter
wait_for_text "SECOND-ENDED-1" || fail "the second program from the shell escape was not refused"
literal exit
keys Enter
wait_for_row 1 'Pomoc' || fail "the desktop did not come back"
keys Escape
[[ $(exit_status) == 0 ]] || fail "the first program did not end with 0"
pass
