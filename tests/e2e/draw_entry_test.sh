#!/usr/bin/env bash
# A 6/45 draw typed in with real keystrokes lands on disk as the program's
# own files: the sorted draw in 6col.1 and the counter raised to 1.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start
keys Right
wait_for_text "Unos novih kola" || fail "the 6/45 menu did not open"
keys Enter
wait_for_text "Unesite brojeve novog kola:" || fail "the entry window did not come up"
row_has 7 "Dosada uneseno 0 kola" || fail "the count line does not show 0 draws"

# FILE holds exactly the bytes printf makes of FORMAT.
file_is() { [[ -f "$E2E_DIR/$1" ]] && cmp -s "$E2E_DIR/$1" <(printf "$2"); }
shown() { od -An -c "$E2E_DIR/$1" 2>&1; }

position=1
for number in 41 3 25 12 33 17; do
  wait_for_text "$position. broj:" || fail "number $position was not asked"
  if ((position == 6)); then
    # Nothing is written until the draw is complete.
    file_is max6.col '0\r\n' || fail "max6.col changed during the entry: $(shown max6.col)"
    [[ ! -e $E2E_DIR/6col.1 ]] || fail "6col.1 was written during the entry"
  fi
  literal "$number"
  keys Enter
  position=$((position + 1))
done

poll file_is max6.col '1' || fail "max6.col is not '1': $(shown max6.col)"
file_is 6col.1 '3\r\n12\r\n17\r\n25\r\n33\r\n41\r\n' || fail "6col.1 is not the sorted draw: $(shown 6col.1)"
file_is max7.col '0\r\n' || fail "max7.col changed: $(shown max7.col)"

wait_for_no_text "Unesite brojeve" || fail "the desktop did not come back"
wait_for_row 3 "Dos Shell" || fail "menu 1 did not open again"
keys Escape
[[ $(exit_status) == 0 ]] || fail "Esc did not end with 0"

pass
