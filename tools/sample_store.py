#!/usr/bin/env python3
"""The sample store of the README's examples and chart: 3672 fair 6/45
draws (the length of a real archive) from a fixed seed, two a week from
1986-09-07, imported from a dated CSV file as a user would.

    tools/sample_store.py TIZO_BINARY DIRECTORY    makes DIRECTORY/store
"""

import datetime
import os
import random
import subprocess
import sys

kDraws = 3672
kSeed = 20261222


def MakeSampleStore(tizo, directory, env=None):
    """Lays the sample store into directory/store and returns its path."""
    rng = random.Random(kSeed)
    day = datetime.date(1986, 9, 7)
    lines = ["date,n1,n2,n3,n4,n5,n6"]
    for n in range(kDraws):
        numbers = sorted(rng.sample(range(1, 46), 6))
        lines.append(day.isoformat() + "," + ",".join(map(str, numbers)))
        day += datetime.timedelta(days=3 if n % 2 == 0 else 4)
    history = os.path.join(directory, "sample.csv")
    with open(history, "w") as out:
        out.write("\n".join(lines) + "\n")
    store = os.path.join(directory, "store")
    for args in (["init"], ["import", "--game", "6/45", history]):
        subprocess.run([tizo, "--data", store] + args, env=env, check=True, capture_output=True)
    return store


if __name__ == "__main__":
    MakeSampleStore(sys.argv[1], sys.argv[2])
