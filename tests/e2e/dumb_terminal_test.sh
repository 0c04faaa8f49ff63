#!/usr/bin/env bash
# A terminal that cannot place the cursor is refused like an unknown one:
# one line on standard error, exit 1, and not a byte to the terminal.
source "$(dirname "$0")/lib.sh" "$@"

e2e_shell dumb
literal "'$E2E_BIN' 2>'$E2E_DIR/err'; echo EXIT=\$? >'$E2E_DIR/exit'"
# From here the pane gets the line end of the command, whatever the program
# writes, and the shell's next prompt.
log="$E2E_DIR/output.bin"
: >"$log"
tmux_ pipe-pane -o -t "$E2E_PANE" "cat >>'$log'"
keys Enter
[[ $(exit_status) == 1 ]] || fail "TERM=dumb did not end with 1"
poll grep -q '\$ $' "$log" || fail "the shell's prompt did not come back"

[[ $(cat "$E2E_DIR/err") == "tizo: terminal ne moze postavljati kursor (TERM=dumb). / the terminal cannot place the cursor (TERM=dumb)." ]] ||
  fail "said '$(cat "$E2E_DIR/err")'"
[[ $(wc -l <"$E2E_DIR/err") == 1 ]] || fail "more than one line on standard error"
[[ $(cat -v "$log") == $'^M\n$ ' ]] || fail "written to the terminal: $(cat -v "$log")"
pass
