# Shared by the end-to-end scripts: runs tizo inside a private tmux server,
# from a shell in a fresh data directory, and reads the screen back.
#
# A script sources this file with the path of the tizo binary as $1, calls
# e2e_start, types with keys/literal and checks with the helpers below;
# e2e_stop ends the pane's tmux server, after which another may start.

set -u

# The screen's rows hold UTF-8 text whose columns are counted in characters:
# bash cuts strings by bytes under the C locale, which is all that a machine
# without a locale set gives. C.UTF-8 is in every Debian's libc.
export LC_ALL=C.UTF-8

E2E_BIN=$(realpath "${1:?usage: $0 path/to/tizo}")
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tizo-e2e.XXXXXX")
E2E_SOCKET_BASE="tizo-e2e-$$-$RANDOM"
E2E_SOCKETS=0
E2E_SOCKET="$E2E_SOCKET_BASE-0"
E2E_PANE="e2e:0.0"
E2E_NAME=$(basename "$0" .sh)

e2e_cleanup() {
  local n
  for ((n = 0; n <= E2E_SOCKETS; n++)); do
    tmux -L "$E2E_SOCKET_BASE-$n" kill-server 2>/dev/null
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$E2E_SOCKET_BASE-$n"
  done
  rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

# Files the program needs in its data directory to start.
printf '\r\noff\r\n\r\n' >"$E2E_DIR/tizo.ini"
printf '0\r\n' >"$E2E_DIR/max6.col"
printf '0\r\n' >"$E2E_DIR/max7.col"

fail() {
  echo "FAIL $E2E_NAME: $*" >&2
  echo "--- screen ---" >&2
  screen_text >&2
  echo "--------------" >&2
  exit 1
}

pass() { echo "PASS $E2E_NAME${1:+: $1}"; }

tmux_() { tmux -L "$E2E_SOCKET" "$@"; }

# Starts an 80 x 25 pane running a plain shell (dash: no line editor of its
# own, so what is typed shows only if the terminal's echo works) in the data
# directory. TERM and the locale may be given: e2e_shell TERM LOCALE.
e2e_shell() {
  local term=${1:-tmux-256color} locale=${2:-C.UTF-8}
  # Each pane gets a server of its own: one just killed may still be going.
  E2E_SOCKETS=$((E2E_SOCKETS + 1))
  E2E_SOCKET="$E2E_SOCKET_BASE-$E2E_SOCKETS"
  tmux_ -f /dev/null new-session -d -s e2e -x 80 -y 25 -c "$E2E_DIR" \
    env -i HOME="$E2E_DIR" PATH=/usr/bin:/bin TERM="$term" LC_ALL="$locale" PS1='$ ' sh -i
  wait_for_text '$' || fail "the shell did not start"
}

# Starts tizo from the shell; its exit status goes to $E2E_DIR/exit.
e2e_run_tizo() {
  rm -f "$E2E_DIR/exit"
  literal "'$E2E_BIN'; echo EXIT=\$? >'$E2E_DIR/exit'"
  keys Enter
}

# Both: a shell, then tizo in it, waiting for the menu bar.
e2e_start() {
  e2e_shell "$@"
  e2e_run_tizo
  wait_for_row 1 'Pomoc' || fail "the desktop did not come up"
}

e2e_stop() { tmux_ kill-server 2>/dev/null; }

keys() { tmux_ send-keys -t "$E2E_PANE" "$@"; }
literal() { tmux_ send-keys -t "$E2E_PANE" -l "$1"; }

screen_text() { tmux_ capture-pane -p -t "$E2E_PANE"; }
screen_colours() { tmux_ capture-pane -p -e -t "$E2E_PANE"; }

# Row N (1-based) of the screen, trailing blanks cut.
row_text() {
  local line
  line=$(screen_text | sed -n "${1}p")
  printf '%s' "${line%"${line##*[! ]}"}"
}

# Polls with a bounded number of tries, 0.1 s apart: until COMMAND succeeds.
poll() {
  local tries=200
  while ((tries-- > 0)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

cursor_row() { tmux_ display-message -p -t "$E2E_PANE" '#{cursor_y}'; }
cursor_left_row() { [[ $(cursor_row) != "$1" ]]; }
has_text() { screen_text | grep -qF -- "$1"; }
wait_for_text() { poll has_text "$1"; }
no_text() { ! has_text "$1"; }
wait_for_no_text() { poll no_text "$1"; }
row_has() { [[ $(row_text "$1") == *"$2"* ]]; }
wait_for_row() { poll row_has "$1" "$2"; }

# Waits for tizo to end and prints its exit status.
exit_status() {
  poll test -s "$E2E_DIR/exit" || fail "tizo did not end"
  sed -n 's/^EXIT=//p' "$E2E_DIR/exit"
}

# The colours of the cell at COLUMN ROW (1-based) as "fg/bg", SGR numbers:
# 30-37 and 90-97 for text (bold dark text counts as the bright colour, as an
# 8-colour terminal shows it), 40-47 for the background, "d" for the
# terminal's default. capture-pane -e gives only the changes, carried over
# from line to line, so the rows above are read too.
cell_colours() {
  local column=$1 row=$2 esc=$'\e'
  local fg=d bg=d bold=0 line ch params p n code k i at r=0
  local -a list
  while IFS= read -r line; do
    r=$((r + 1))
    i=0 at=0
    while ((i < ${#line})); do
      ch=${line:i:1}
      if [[ $ch == "$esc" && ${line:i+1:1} == "[" ]]; then
        params=${line:i+2}
        params=${params%%m*}
        i=$((i + 3 + ${#params}))
        IFS=';' read -r -a list <<<"${params:-0}"
        k=0
        while ((k < ${#list[@]})); do
          p=${list[k]:-0}
          case $p in
            0) fg=d bg=d bold=0 ;;
            1) bold=1 ;;
            22) bold=0 ;;
            3[0-7] | 9[0-7]) fg=$p ;;
            39) fg=d ;;
            4[0-7]) bg=$p ;;
            49) bg=d ;;
            38 | 48)
              # 38;5;N: palette colour N, of which 0-15 are the basic ones.
              n=${list[k + 2]:-0}
              if ((n < 8)); then code=$((n + 30)); elif ((n < 16)); then code=$((n - 8 + 90)); else code=x$n; fi
              if [[ $p == 38 ]]; then fg=$code; elif [[ $code == x* ]]; then bg=$code; else bg=$((code + 10)); fi
              k=$((k + 2))
              ;;
          esac
          k=$((k + 1))
        done
        continue
      fi
      at=$((at + 1))
      if ((r == row && at == column)); then
        if ((bold)) && [[ $fg == 3[0-7] ]]; then fg=$((fg + 60)); fi
        echo "$fg/$bg"
        return 0
      fi
      i=$((i + 1))
    done
  done < <(screen_colours | head -n "$row")
  echo "none"
}

cell_is() { [[ $(cell_colours "$1" "$2") == "$3" ]]; }
wait_for_colours() { poll cell_is "$1" "$2" "$3"; }

expect_colours() {
  local got
  got=$(cell_colours "$1" "$2")
  [[ $got == "$3" ]] || fail "cell $1,$2 has colours $got, expected $3 ($4)"
}

expect_row() {
  local got
  got=$(row_text "$1")
  [[ $got == "$2" ]] || fail "row $1 is '$got', expected '$2'"
}
