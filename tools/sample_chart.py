#!/usr/bin/env python3
"""Draws the README's chart with the program itself: a store of 3672 fair
6/45 draws from a fixed seed (the length of a real archive), imported as a
user would, then the hot numbers of the last 100 draws as `tizo stats
frequency --format svg` draws them.

    tools/sample_chart.py TIZO_BINARY OUTPUT.svg
"""

import pathlib
import random
import subprocess
import sys
import tempfile

DRAWS = 3672


def main():
    binary, output = sys.argv[1], pathlib.Path(sys.argv[2]).resolve()
    rng = random.Random(645)
    with tempfile.TemporaryDirectory() as temporary:
        work = pathlib.Path(temporary)
        history = work / "loto645.csv"
        history.write_text("".join(";".join(map(str, sorted(rng.sample(range(1, 46), 6)))) + "\n"
                                   for _ in range(DRAWS)))
        store = ["--data", str(work / "store")]
        for command in (["init"], ["import", "--game", "6/45", str(history)],
                        ["stats", "frequency", "--game", "6/45", "--last", "100", "--sort", "count", "--format", "svg",
                         "--output", str(output)]):
            subprocess.run([binary, *store, *command], check=True, stdout=subprocess.DEVNULL)
    return 0


if __name__ == "__main__":
    sys.exit(main())
