#!/usr/bin/env bash
# Prints how many bytes the program sends to the terminal when the menu
# highlight moves one item down: the cost of one small screen change.
# Usage: measure_highlight_bytes.sh path/to/tizo [TERM]   (-v shows the bytes)
verbose=0
if [[ ${1:-} == -v ]]; then
  verbose=1
  shift
fi
source "$(dirname "$0")/lib.sh" "$@"

e2e_shell "${2:-tmux-256color}"
log="$E2E_DIR/output.bin"
: >"$log"
tmux_ pipe-pane -o -t "$E2E_PANE" "cat >>'$log'"
e2e_run_tizo
wait_for_row 1 'Pomoc' || fail "the desktop did not come up"
wait_for_colours 3 3 34/42 || fail "the first item is not highlighted"

# Settled: nothing more written for half a second.
size() { stat -c %s "$log"; }
settled() {
  local before
  before=$(size)
  sleep 0.5
  [[ $(size) == "$before" ]]
}
poll settled || fail "the output does not settle"

start=$(size)
keys Down
wait_for_colours 3 4 34/42 || fail "Down did not move the highlight"
poll settled || fail "the output does not settle after Down"
end=$(size)

if ((verbose)); then
  tail -c +$((start + 1)) "$log" | cat -v >&2
  echo >&2
fi
echo "$((end - start))"
keys Escape
exit_status >/dev/null
