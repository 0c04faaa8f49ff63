#!/usr/bin/env bash
# The full-screen program keeps to its own two games: a store that also
# holds other games' files, the user's own games, even damaged files, starts and shows exactly
# the same screens, byte for byte, as one without them. The wallpaper's
# colours are drawn at random at each start, so the text of the whole
# screen is compared, and the colours of the menu bar.
source "$(dirname "$0")/lib.sh" "$@"

# The screen's text and the menu bar's colours; the free space on the
# disk changes between any two starts.
capture() {
  screen_text | sed 's/Slobodnost: [0-9]* bytes/Slobodnost: N bytes/'
  screen_colours | head -1
}

# The desktop and the 6/45 menu, as the screen holds them.
screens() {
  e2e_start tmux-256color
  capture >"$1.desktop"
  keys Right
  wait_for_text 'Unos novih kola' || fail "no 6/45 menu"
  capture >"$1.menu"
  keys Escape Escape
  [[ $(exit_status) == 0 ]] || fail "$1: Esc did not end with 0"
  e2e_stop
}

printf '3 11 17 25 33 41\n' | "$E2E_BIN" --data "$E2E_DIR" import --game 6/45 - >/dev/null ||
  fail "the 6/45 draw was not imported"
screens "$E2E_DIR/../$E2E_NAME.alone"

printf 'date,n1,n2,n3,n4,n5,e1,e2\n2026-12-18,3,17,22,41,50,4,12\n' |
  "$E2E_BIN" --data "$E2E_DIR" import --game eurojackpot - >/dev/null || fail "the Eurojackpot draw was not imported"
"$E2E_BIN" --data "$E2E_DIR" add --game loto7 1 2 3 4 5 6 7 >/dev/null || fail "the Loto 7 draw was not added"
# Nor are the user's own games, nor a games file that does not read.
"$E2E_BIN" --data "$E2E_DIR" games add mine --pool 6/1-45 --bonus --prize 6 --prize 5+bonus >/dev/null ||
  fail "the user's game was not added"
"$E2E_BIN" --data "$E2E_DIR" add --game mine 1 2 3 4 5 6 >/dev/null || fail "the user's game's draw was not added"
printf 'broken\n' >>"$E2E_DIR/games.txt"
# Another game's counter that no count reads is none of the screens' business.
printf 'not a count\r\n' >"$E2E_DIR/maxem.col"
screens "$E2E_DIR/../$E2E_NAME.beside"

for screen in desktop menu; do
  cmp -s "$E2E_DIR/../$E2E_NAME.alone.$screen" "$E2E_DIR/../$E2E_NAME.beside.$screen" ||
    fail "the $screen differs with other games in the store: $(diff "$E2E_DIR/../$E2E_NAME.alone.$screen" \
      "$E2E_DIR/../$E2E_NAME.beside.$screen" | head -5)"
done
rm -f "$E2E_DIR/../$E2E_NAME".*
pass
