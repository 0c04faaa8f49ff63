#!/usr/bin/env bash
# Builds and runs the benchmarks: bash bench/run_bench.sh
# Each bench program makes its own data in a temporary directory and exits
# non-zero when a figure is past its limit. BUILD_DIR names an already
# configured build tree instead of the default preset's.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v strace >/dev/null || { echo "strace is needed (apt-get install strace)" >&2; exit 2; }
if [[ -z ${BUILD_DIR:-} ]]; then
  cmake --preset default >/dev/null
  BUILD_DIR=build
fi
status=0
for source in bench/*.cpp; do
  name=$(basename "$source" .cpp)
  cmake --build "$BUILD_DIR" --target "$name"
  echo "== $name"
  "$BUILD_DIR/bench/$name" || status=1
done
# The terminal's latency and bytes per update, through a pseudo-terminal.
cmake --build "$BUILD_DIR" --target tizo
echo "== terminal_bench"
python3 bench/terminal_bench.py "$BUILD_DIR/tizo" || status=1
exit $status
