#!/usr/bin/env bash
# Starts Tizo in its data directory: the given one, or the user's data
# directory ($XDG_DATA_HOME/tizo, else ~/.local/share/tizo).
#
# A directory that holds none of Tizo's data files gets a fresh
# installation: an empty name with no password, and both games without
# draws. A directory that holds some of them is left exactly as it is: Tizo
# itself reports a missing file, and a counter laid down anew beside
# existing draws would let the next draw overwrite draw 1.
set -euo pipefail

binary="$(cd "$(dirname "$0")/.." && pwd)/build/tizo"
data="${1:-${XDG_DATA_HOME:-$HOME/.local/share}/tizo}"

mkdir -p "$data"
cd "$data"

shopt -s nullglob nocaseglob
present=0
for name in tizo.ini max6.col max7.col 6col.* 7col.*; do
  [ -e "$name" ] && present=1
done
if [ "$present" -eq 0 ]; then
  umask 077
  printf '\r\noff\r\n\r\n' > tizo.ini
  printf '0\r\n' > max6.col
  printf '0\r\n' > max7.col
fi

exec "$binary"
