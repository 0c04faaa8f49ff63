#!/usr/bin/env python3
"""Every command family of the command line run over one small fixture store,
with what each printed, its exit code and every file it wrote or changed,
compared with the committed transcript beside this script.

    transcript.py TIZO_BINARY EXPECTED            compare; the diff on a change
    transcript.py TIZO_BINARY EXPECTED --update   write EXPECTED anew

Regenerate only when a change of output is meant, and read the diff of
EXPECTED before committing it. Everything is fixed: the draws come from a
seed, their dates are in the past, the environment is emptied (no locale),
and the temporary directory's path is written as $TMP. Without the
hr_HR.UTF-8 locale the last, Croatian runs are left out and said so."""

import difflib
import hashlib
import os
import random
import shutil
import subprocess
import sys
import tempfile
import datetime

kLargestShown = 12000  # bytes of a file shown whole; past that, its hash and its head
kCroatian = "# In Croatian\n"  # the runs from here on need the hr_HR.UTF-8 locale


def Draws(seed, count, highest, drawn):
    rng = random.Random(seed)
    return [sorted(rng.sample(range(1, highest + 1), drawn)) for _ in range(count)]


def WriteFixtures(work):
    """The history files and ticket lists the commands read."""
    lines = ["date,kolo,n1,n2,n3,n4,n5,n6,bonus"]
    day = datetime.date(2021, 1, 3)
    rng = random.Random(645)
    for n, numbers in enumerate(Draws(6451, 80, 45, 6)):
        bonus = rng.choice([x for x in range(1, 46) if x not in numbers])
        lines.append("%s,%d/%d,%s,%d" % (day.isoformat(), n % 104 + 1, day.year, ",".join(map(str, numbers)), bonus))
        day += datetime.timedelta(days=3 if n % 2 == 0 else 4)
    Write(work, "loto645.csv", "\n".join(lines) + "\n")
    # No header and no dates: the numbers alone, oldest first.
    Write(work, "loto739.txt", "".join(" ".join(map(str, d)) + "\n" for d in Draws(7391, 40, 39, 7)))
    lines = ["date;n1;n2;n3;n4;n5;e1;e2"]
    day = datetime.date(2023, 3, 3)
    rng = random.Random(50)
    for numbers in Draws(5051, 30, 50, 5):
        euro = sorted(rng.sample(range(1, 13), 2))
        lines.append("%s;%s;%s" % (day.strftime("%d.%m.%Y"), ";".join(map(str, numbers)), ";".join(map(str, euro))))
        day += datetime.timedelta(days=7)
    Write(work, "eurojackpot.csv", "\n".join(lines) + "\n")
    Write(work, "tickets645.txt", "# two tickets\n1 2 3 4 5 6\n7,11,19,23,38,44\n")
    Write(work, "bad-tickets.txt", "1 2 3\n1 2 3 4 5 x\n")
    Write(work, "entries645.txt", "3 9 14 27 33 41\n5 12 18 22 36 40\n")
    Write(work, "prizes645.txt", "2021-01-03,4,21.50,EUR\n2021-01-03,5,1.20,EUR\n")
    Write(work, "damaged.csv", "date,n1,n2,n3,n4,n5,n6\n2030-13-45,1,2,3,4,5\n")


def Write(work, name, text):
    with open(os.path.join(work, name), "w", encoding="utf-8") as out:
        out.write(text)


# (arguments, extra environment, standard input) of every run, in order:
# the store is laid down and filled by the first ones, changed by the last.
HR = {"LANGUAGE": "hr", "LC_ALL": "hr_HR.UTF-8"}
STATISTICS = ["span", "gaps", "frequency", "pairs", "sums", "odd-even", "low-high", "decades", "consecutive",
              "repeats"]
COMMANDS = ["init", "import", "add", "export", "list", "stats", "report", "remove", "check", "tickets", "wheel",
            "games"]


def Runs():
    runs = [(["--help"], {}, None), (["help-me"], {}, None)]
    runs += [([c, "--help"], {}, None) for c in COMMANDS]
    runs += [(["stats", s, "--help"], {}, None) for s in STATISTICS + ["combination"]]
    runs += [(["tickets", t, "--help"], {}, None)
             for t in ["add", "list", "remove", "prize", "won", "ledger", "export", "import"]]
    d = ["--data", "store"]
    runs += [
        (d + ["list", "--game", "6/45"], {}, None),  # no store yet
        (d + ["init"], {}, None),
        (d + ["init"], {}, None),
        (d + ["import", "--game", "6/45", "--dry-run", "loto645.csv"], {}, None),
        (d + ["import", "--game", "6/45", "loto645.csv"], {}, None),
        (d + ["import", "--game", "6/45", "loto645.csv"], {}, None),
        (d + ["import", "--game", "7/39", "loto739.txt"], {}, None),
        (d + ["import", "--game", "eurojackpot", "--numbers", "2-8", "--date", "1", "eurojackpot.csv"], {}, None),
        (d + ["import", "--game", "6/45", "--strict", "damaged.csv"], {}, None),
        (d + ["import", "--game", "6/45", "missing.csv"], {}, None),
        (d + ["add", "--game", "6/45", "--date", "2021-08-01", "--label", "62/2021", "--bonus", "9", "4", "8", "15",
              "16", "23", "42"], {}, None),
        (d + ["add", "--game", "6/45", "1", "2", "3"], {}, None),
        (d + ["add", "--game", "7/39", "1", "5", "9", "13", "22", "30", "39"], {}, None),
        (d + ["list", "--game", "6/45", "--last", "4"], {}, None),
        (d + ["list", "--game", "6/45", "--since", "2021-06-01", "--until", "2021-06-20"], {}, None),
        (d + ["list", "--game", "7/39", "--last", "3"], {}, None),
        (d + ["list", "--game", "eurojackpot", "--last", "3"], {}, None),
        (d + ["list", "--game", "6/45", "--last", "0"], {}, None),
        (d + ["list", "--game", "6/45", "--last", "3", "--format", "csv"], {}, None),
        (d + ["list", "--game", "eurojackpot", "--last", "2", "--format", "json"], {}, None),
        (d + ["list", "--game", "7/39", "--since", "2030-01-01", "--format", "json"], {}, None),
        (d + ["list", "--game", "7/39", "--format", "svg"], {}, None),
        (d + ["export", "--game", "6/45", "--last", "3"], {}, None),
        (d + ["export", "--game", "6/45", "--format", "json", "--last", "3"], {}, None),
        (d + ["export", "--game", "eurojackpot", "--format", "json", "--output", "ej.json"], {}, None),
        (d + ["export", "--game", "7/39", "--output", "store/tizo.ini"], {}, None),
        (d + ["export", "--game", "6/45", "--format", "xml"], {}, None),
    ]
    for s in STATISTICS:
        runs.append((d + ["stats", s, "--game", "6/45"], {}, None))
        runs.append((d + ["stats", s, "--game", "6/45", "--format", "csv"], {}, None))
        runs.append((d + ["stats", s, "--game", "7/39", "--format", "json", "--last", "30"], {}, None))
    runs += [
        (d + ["stats", "span", "--game", "6/45", "--format", "svg", "--output", "span.svg"], {}, None),
        (d + ["stats", "pairs", "--game", "6/45", "--format", "svg"], {}, None),
        (d + ["stats", "pairs", "--game", "6/45", "--top", "5", "--format", "csv"], {}, None),
        (d + ["stats", "pairs", "--game", "6/45", "--top", "2000"], {}, None),
        (d + ["stats", "frequency", "--game", "6/45", "--sort", "count", "--format", "csv"], {}, None),
        (d + ["stats", "frequency", "--game", "6/45", "--sort", "since"], {}, None),
        (d + ["stats", "frequency", "--game", "6/45", "--sort", "since", "--format", "svg"], {}, None),
        (d + ["stats", "frequency", "--game", "6/45", "--bonus", "--format", "svg"], {}, None),
        (d + ["stats", "frequency", "--game", "6/45", "--over-time", "7", "--format", "svg"], {}, None),
        (d + ["stats", "frequency", "--game", "6/45", "--over-time", "7"], {}, None),
        (d + ["stats", "frequency", "--game", "7/39", "--bonus", "--format", "svg"], {}, None),
        (d + ["stats", "decades", "--game", "6/45", "--format", "svg"], {}, None),
        (d + ["stats", "sums", "--game", "6/45", "--format", "xml"], {}, None),
        (d + ["stats", "combination", "--game", "6/45", "1", "2", "3", "4", "5", "6", "--show-draws"], {}, None),
        (d + ["stats", "combination", "--game", "6/45", "--tickets", "tickets645.txt", "--format", "json"], {}, None),
        (d + ["stats", "combination", "--game", "6/45", "--tickets", "tickets645.txt", "--format", "svg"], {}, None),
        (d + ["stats", "combination", "--game", "6/45", "--tickets", "bad-tickets.txt"], {}, None),
        (d + ["stats", "combination", "--game", "6/45", "1", "2"], {}, None),
        (d + ["stats", "frequency", "--game", "eurojackpot", "--pool", "2", "--format", "csv"], {}, None),
        (d + ["stats", "span", "--game", "eurojackpot", "--pool", "2"], {}, None),
        (d + ["stats", "combination", "--game", "eurojackpot", "3", "17", "22", "41", "50", "4", "12"], {}, None),
        (d + ["stats", "span", "--game", "6/45", "--output", "store/tizo.645.idx"], {}, None),
        (d + ["report", "--game", "6/45", "--last", "40", "--output", "report645.html"], {}, None),
        (d + ["report", "--game", "7/39", "--tickets", "bad-tickets.txt"], {}, None),
        (d + ["report", "--game", "eurojackpot", "--pool", "2", "--output", "report-ej.html"], {}, None),
        (d + ["tickets", "add", "--game", "6/45", "--date", "2021-07-01", "--draws", "4", "--stake", "1.00",
              "--file", "entries645.txt"], {}, None),
        (d + ["tickets", "add", "--game", "6/45", "--draw", "70", "--stake", "0.50", "4", "8", "15", "16", "23",
              "42"], {}, None),
        (d + ["tickets", "add", "--game", "6/45", "--stake", "1", "1", "2"], {}, None),
        (d + ["tickets", "prize", "--game", "6/45", "--draw", "81", "--class", "1", "--amount", "1000000.00"], {},
         None),
        (d + ["tickets", "prize", "--game", "6/45", "--file", "prizes645.txt"], {}, None),
        (d + ["tickets", "list"], {}, None),
        (d + ["tickets", "list", "--format", "csv"], {}, None),
        (d + ["tickets", "list", "--format", "json"], {}, None),
        (d + ["tickets", "won", "--game", "6/45"], {}, None),
        (d + ["tickets", "won", "--game", "6/45", "--last", "20", "--format", "csv"], {}, None),
        (d + ["tickets", "ledger"], {}, None),
        (d + ["tickets", "ledger", "--format", "json"], {}, None),
        (d + ["tickets", "export", "--output", "book.txt"], {}, None),
        (d + ["tickets", "remove", "1"], {}, None),
        (d + ["tickets", "import", "book.txt"], {}, None),
        (["wheel", "--game", "6/45", "--guarantee", "3if3", "1", "2", "3", "4", "5", "6", "7", "8"], {}, None),
        (["wheel", "--game", "6/45", "--guarantee", "3if4", "2", "3", "4", "5", "6", "7", "8", "9", "--key",
          "1", "--format", "csv"], {}, None),
        (["wheel", "--game", "6/45", "--guarantee", "2if2", "1", "2", "3", "4", "5", "6", "7", "--format", "json"],
         {}, None),
        (["wheel", "--game", "6/45", "--guarantee", "7if3", "1", "2", "3", "4", "5", "6", "7"], {}, None),
        (["games"], {}, None),
        (["games", "--format", "csv"], {}, None),
        (["games", "--format", "json"], {}, None),
        (d + ["check"], {}, None),
        (d + ["remove", "--game", "6/45", "--last", "2", "--dry-run"], {}, None),
        (d + ["remove", "--game", "6/45", "--last", "1"], {}, None),
        (d + ["remove", "--game", "7/39", "--last", "100"], {}, None),
    ]
    # A leftover and a damaged counter, found and repaired.
    runs += [
        (["!write", "store/tizo.645.tmp", "1 2 3\n"], {}, None),
        (["!write", "store/max7.col", "39\n"], {}, None),
        (d + ["check"], {}, None),
        (d + ["check", "--repair"], {}, None),
        (d + ["check"], {}, None),
    ]
    # The same words in Croatian where the reader asks, CSV and JSON as in English.
    runs += [(["!section", kCroatian], {}, None)]
    runs += [
        (d + ["list", "--game", "6/45", "--last", "3"], HR, None),
        (d + ["stats", "odd-even", "--game", "6/45"], HR, None),
        (d + ["stats", "odd-even", "--game", "6/45", "--format", "csv"], HR, None),
        (d + ["stats", "combination", "--game", "6/45", "1", "2", "3", "4", "5", "6"], HR, None),
        (d + ["stats", "sums", "--game", "6/45", "--format", "xml"], HR, None),
        (d + ["tickets", "won", "--game", "6/45", "--last", "20"], HR, None),
        (d + ["export", "--game", "6/45", "--last", "2"], HR, None),
        (["games"], HR, None),
    ]
    return runs


def Snapshot(root):
    files = {}
    for directory, _, names in os.walk(root):
        for name in names:
            path = os.path.join(directory, name)
            if os.path.islink(path) or not os.path.isfile(path):
                continue
            with open(path, "rb") as f:
                files[os.path.relpath(path, root)] = f.read()
    return files


def Shown(data, tmp, name=""):
    # The index is a cache that records the draw files' state on the disk
    # (times, sizes): only whether it was written is a fact of the program.
    if name.endswith(".idx"):
        return "index, %d bytes\n" % len(data)
    text = data.replace(tmp.encode(), b"$TMP")
    try:
        decoded = text.decode("utf-8")
    except UnicodeDecodeError:
        decoded = None
    if decoded is None or "\0" in decoded:
        return "binary, %d bytes, sha256 %s\n" % (len(data), hashlib.sha256(text).hexdigest())
    if len(text) > kLargestShown:
        head = "".join(decoded.splitlines(True)[:15])
        return "%d bytes, sha256 %s, beginning:\n%s...\n" % (len(text), hashlib.sha256(text).hexdigest(), head)
    return decoded if decoded.endswith("\n") or not decoded else decoded + "\n[no line end]\n"


def Transcript(tizo, work, croatian):
    out = []
    env0 = {"PATH": "/usr/bin:/bin", "HOME": work, "TZ": "UTC"}
    before = Snapshot(work)
    for args, extra, stdin in Runs():
        if args[0] == "!section":
            if not croatian:
                break
            out.append(args[1])
            continue
        if args[0] == "!write":
            with open(os.path.join(work, args[1]), "w") as f:
                f.write(args[2])
            out.append("# %s written\n" % args[1])
            before = Snapshot(work)
            continue
        env = dict(env0, **extra)
        shownEnv = "".join("%s=%s " % kv for kv in sorted(extra.items()))
        out.append("$ %stizo %s\n" % (shownEnv, " ".join(args)))
        run = subprocess.run([tizo] + args, cwd=work, env=env, input=stdin, capture_output=True, timeout=120)
        out.append("[exit %d]\n" % run.returncode)
        for name, stream in (("stdout", run.stdout), ("stderr", run.stderr)):
            if stream:
                out.append("--- %s\n%s" % (name, Shown(stream, work)))
        after = Snapshot(work)
        for name in sorted(set(before) | set(after)):
            if name not in after:
                out.append("--- removed %s\n" % name)
            elif before.get(name) != after[name]:
                out.append("--- %s %s\n%s" % ("new" if name not in before else "changed", name,
                                               Shown(after[name], work, name)))
        before = after
        out.append("\n")
    return "".join(out)


def main():
    tizo, expected = os.path.abspath(sys.argv[1]), sys.argv[2]
    update = "--update" in sys.argv[3:]
    locales = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    croatian = any(name.lower().replace("-", "") == "hr_hr.utf8" for name in locales)
    if update and not croatian:
        print("the hr_HR.UTF-8 locale is needed to write the whole transcript")
        return 1
    work = tempfile.mkdtemp(prefix="tizo-transcript-")
    try:
        WriteFixtures(work)
        text = Transcript(tizo, work, croatian)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if update:
        with open(expected, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        print("written: " + expected)
        return 0
    with open(expected, encoding="utf-8", newline="") as f:
        wanted = f.read()
    if not croatian:
        print("SKIP (in part): no hr_HR.UTF-8 locale; the Croatian runs are not compared")
        wanted = wanted[:wanted.find(kCroatian)] if kCroatian in wanted else wanted
    if text == wanted:
        return 0
    sys.stdout.writelines(difflib.unified_diff(wanted.splitlines(True), text.splitlines(True), "expected", "now"))
    print("\nThe commands' output changed. If that is meant, regenerate with:\n"
          "  python3 tests/golden/transcript.py build/tizo tests/golden/transcript.txt --update")
    return 1


if __name__ == "__main__":
    sys.exit(main())
