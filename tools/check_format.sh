#!/usr/bin/env bash
# Fails when a tracked .h or .cpp file differs from what clang-format makes of
# it with the repository's .clang-format, naming each such file. CLANG_FORMAT
# picks the program (default clang-format-14, else clang-format); another
# version than 14 may format some lines differently.
set -euo pipefail
cd "$(dirname "$0")/.."
format="${CLANG_FORMAT:-$(command -v clang-format-14 || command -v clang-format || true)}"
if [ -z "$format" ]; then
  echo "check_format: no clang-format found" >&2
  exit 2
fi

checked=0
differing=0
while IFS= read -r -d '' file; do
  checked=$((checked + 1))
  if ! "$format" --style=file "$file" | cmp -s - "$file"; then
    echo "$file"
    differing=$((differing + 1))
  fi
done < <(git ls-files -z -- '*.h' '*.cpp')

if [ "$differing" -ne 0 ]; then
  echo "check_format: $differing of $checked files differ from $("$format" --version | head -n 1)" >&2
  exit 1
fi
