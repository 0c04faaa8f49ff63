#!/usr/bin/env bash
# The desktop as the program starts: the menu bar and the first menu, read
# back from the terminal, in colour and on a terminal without Unicode.
source "$(dirname "$0")/lib.sh" "$@"

check_desktop() {
  local what=$1 bar=$2 top=$3 side=$4 bottom=$5
  expect_row 1 "$bar"
  local rows=("$top" "$side Dos Shell          $side" "$side O programu         $side"
    "$side Izlaz          Esc $side" "$bottom")
  local i
  for i in 0 1 2 3 4; do
    local got
    got=$(row_text $((i + 2)))
    [[ ${got:0:22} == "${rows[i]}" ]] || fail "$what: row $((i + 2)) starts '${got:0:22}', expected '${rows[i]}'"
  done
  expect_colours 5 1 30/47 "$what: menu bar black on light grey"
  expect_colours 3 3 34/42 "$what: highlighted Dos Shell blue on green"
  expect_colours 3 4 30/47 "$what: O programu not highlighted"
  expect_colours 1 2 30/47 "$what: menu frame"
}

# 16 colours, then 8 colours with bold for bright text: the same picture.
for term in tmux-256color screen; do
  e2e_start "$term"
  check_desktop "$term" " ≡  Tizo 6/45      Tizo 7/39     Konfiguracija    Pomoc" \
    "┌────────────────────┐" "│" "└────────────────────┘"
  keys Escape
  [[ $(exit_status) == 0 ]] || fail "$term: Esc did not end with 0"
  e2e_stop
done

# Without a UTF-8 locale the lines and marks are drawn in ASCII.
e2e_start tmux-256color C
check_desktop "C locale" " =  Tizo 6/45      Tizo 7/39     Konfiguracija    Pomoc" \
  "+--------------------+" "|" "+--------------------+"
keys Escape
[[ $(exit_status) == 0 ]] || fail "C locale: Esc did not end with 0"

pass
