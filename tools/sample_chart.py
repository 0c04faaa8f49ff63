#!/usr/bin/env python3
"""Draws the README's chart with the program itself: the sample store of
sample_store.py, then the hot numbers of its last 100 draws as `tizo stats
frequency --format svg` draws them.

    tools/sample_chart.py TIZO_BINARY OUTPUT.svg
"""

import pathlib
import subprocess
import sys
import tempfile

from sample_store import MakeSampleStore


def main():
    binary, output = sys.argv[1], pathlib.Path(sys.argv[2]).resolve()
    with tempfile.TemporaryDirectory() as temporary:
        store = MakeSampleStore(binary, temporary)
        subprocess.run([binary, "--data", store, "stats", "frequency", "--game", "6/45", "--last", "100", "--sort",
                        "count", "--format", "svg", "--output", str(output)], check=True, stdout=subprocess.DEVNULL)
    return 0


if __name__ == "__main__":
    sys.exit(main())
