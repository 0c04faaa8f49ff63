#!/usr/bin/env python3
"""Key-to-screen latency and bytes per update of the full-screen program.

Runs each tizo binary given (several side by side, e.g. an old and a new
build) through a pseudo-terminal of 80 x 25, types the keys of a few
typical updates, and times each from the key's write to the last byte of
the answer; a bare raw-mode reader (reads a key, writes one byte back) in
the same kind of terminal is the floor. Bytes are counted per update; a
page turn of a statistic is also set against its minimum: per row with
changed cells one cursor address, the characters from the first changed
cell to the last, and one colour sequence wherever the colour changes
along them.

The byte figures have limits (a highlight move at most 75 bytes, a page
turn at most 1.05 times its minimum, the exit at most 32 bytes): the exit
status is 1 when a binary is past one. Times are only reported. The exit
status is 2 when the bench itself fails: a key that gets no answer, a
program that does not end with status 0 after Esc.

--quick: one run, whose limits are reported but not held.

Usage: terminal_bench.py [--quick] [--runs N] [--term TERM] TIZO [TIZO...]
"""
import argparse
import fcntl
import os
import pty
import re
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

ROWS, COLUMNS = 25, 80
QUIET = 0.15  # an update is over after this long without a byte
ANSWER_WAIT = 2.0  # a key without a byte of answer for this long is a failure
PAST_LIMIT, BENCH_FAILED = 1, 2
BARE_READER = r"""
#include <termios.h>
#include <unistd.h>
int main(void) {
  struct termios modes;
  tcgetattr(0, &modes);
  cfmakeraw(&modes);
  tcsetattr(0, TCSANOW, &modes);
  char key;
  while (read(0, &key, 1) == 1 && key != 'q') write(1, ".", 1);
  return 0;
}
"""


class Screen:
    """Just enough of a terminal to see which cells an update changed."""

    SEQUENCE = re.compile(rb"\x1b\[([?0-9;]*)([@-~])|\x1b[()][0-9A-Za-z]|\x1b[78=>EM]|[\x00-\x1f]|[^\x00-\x1f\x1b]+")

    def __init__(self):
        self.cells = [[(" ", ())] * COLUMNS for _ in range(ROWS)]
        self.row = self.column = 0
        self.pen = ()
        self.unknown = 0

    def feed(self, data):
        for match in self.SEQUENCE.finditer(data):
            if match.group(2) is not None:
                self.control(match.group(1).decode(), match.group(2).decode())
            elif match.group(0) == b"\r":
                self.column = 0
            elif match.group(0) == b"\n":
                self.row = min(self.row + 1, ROWS - 1)
            elif match.group(0) == b"\b":
                self.column = max(self.column - 1, 0)
            elif match.group(0)[0] >= 0x20:
                for ch in match.group(0).decode("utf-8", "replace"):
                    self.put(ch)

    def put(self, ch):
        if self.column >= COLUMNS:
            self.column = 0
            self.row = min(self.row + 1, ROWS - 1)
        self.cells[self.row][self.column] = (ch, self.pen)
        self.column += 1

    def control(self, params, final):
        numbers = [int(p) if p.isdigit() else 0 for p in params.lstrip("?").split(";")] if params else []
        first = numbers[0] if numbers and numbers[0] > 0 else 1
        if final == "H":
            self.row = first - 1
            self.column = (numbers[1] if len(numbers) > 1 and numbers[1] > 0 else 1) - 1
        elif final == "G":
            self.column = first - 1
        elif final == "d":
            self.row = first - 1
        elif final == "C":
            self.column = min(self.column + first, COLUMNS - 1)
        elif final == "D":
            self.column = max(self.column - first, 0)
        elif final == "A":
            self.row = max(self.row - first, 0)
        elif final == "B":
            self.row = min(self.row + first, ROWS - 1)
        elif final == "J":
            self.erase(numbers[0] if numbers else 0)
        elif final == "K":
            for c in range(self.column, COLUMNS):
                self.cells[self.row][c] = (" ", self.background())
        elif final == "X":
            for c in range(self.column, min(self.column + first, COLUMNS)):
                self.cells[self.row][c] = (" ", self.background())
        elif final == "m":
            self.sgr(numbers or [0])
        elif final == "@":
            row = self.cells[self.row]
            row[self.column:] = ([(" ", self.background())] * first + row[self.column:])[: COLUMNS - self.column]
        elif final not in "hlrt":
            self.unknown += 1

    def background(self):
        return tuple(p for p in self.pen if p[0] == "bg")

    def erase(self, how):
        start = self.row * COLUMNS + self.column if how == 0 else 0
        for i in range(start, ROWS * COLUMNS):
            self.cells[i // COLUMNS][i % COLUMNS] = (" ", self.background())

    def sgr(self, numbers):
        pen = dict(self.pen)
        i = 0
        while i < len(numbers):
            n = numbers[i]
            if n == 0:
                pen = {}
            elif n in (1, 2, 5, 7):
                pen[n] = True
            elif n == 22:
                pen.pop(1, None)
                pen.pop(2, None)
            elif 30 <= n <= 37 or 90 <= n <= 97:
                pen["fg"] = n
            elif n == 39:
                pen.pop("fg", None)
            elif 40 <= n <= 47 or 100 <= n <= 107:
                pen["bg"] = n
            elif n == 49:
                pen.pop("bg", None)
            elif n in (38, 48):
                pen["fg" if n == 38 else "bg"] = (n, numbers[i + 2] if i + 2 < len(numbers) else 0)
                i += 2
            i += 1
        self.pen = tuple(sorted(pen.items(), key=str))


def Minimum(before, after):
    """The bytes an ideal row-by-row writer needs for the changed cells."""
    total = 0
    pen = None
    for r in range(ROWS):
        changed = [c for c in range(COLUMNS) if before.cells[r][c] != after.cells[r][c]]
        if not changed:
            continue
        total += len("\x1b[%d;%dH" % (r + 1, changed[0] + 1))
        for c in range(changed[0], changed[-1] + 1):
            ch, cell_pen = after.cells[r][c]
            if cell_pen != pen:
                params = ["%d;5;%d" % v if isinstance(v, tuple) else str(k if v is True else v) for k, v in cell_pen]
                total += len("\x1b[%sm" % ";".join(params or ["0"]))
                pen = cell_pen
            total += len(ch.encode())
    return total


class BenchFailure(Exception):
    pass


class Session:
    def __init__(self, argv, cwd, env):
        self.argv = argv
        self.master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        self.process = subprocess.Popen(argv, cwd=cwd, env=env, stdin=slave, stdout=slave, stderr=slave,
                                        start_new_session=True)
        os.close(slave)
        self.screen = Screen()
        self.ended = False

    def read(self, quiet, limit=3.0, wait=None):
        """Bytes until `quiet` seconds pass without one (`wait` for the first, when given); with the
        time of the first and last byte."""
        data, first, last = b"", None, None
        deadline = time.perf_counter() + limit
        while not self.ended and time.perf_counter() < deadline:
            ready, _, _ = select.select([self.master], [], [], quiet if data or wait is None else wait)
            if not ready:
                break
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                chunk = b""
            now = time.perf_counter()
            if not chunk:
                self.ended = True
                break
            first = first or now
            last = now
            data += chunk
        self.screen.feed(data)
        return data, first, last

    def key(self, keys):
        """Types `keys`; returns (milliseconds to the last byte, bytes, screen before)."""
        before = Screen()
        before.cells = [row[:] for row in self.screen.cells]
        start = time.perf_counter()
        os.write(self.master, keys)
        data, _, last = self.read(QUIET, wait=ANSWER_WAIT)
        if not data:
            raise BenchFailure("%s: no answer to the keys %r" % (self.argv[0], keys))
        latency = (last - start) * 1000
        return latency, len(data), before

    def close(self):
        """Waits for the program's end; its exit status, None when it had to be killed."""
        try:
            code = self.process.wait(timeout=3)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            code = None
        os.close(self.master)
        return code


def DataDirectory():
    directory = tempfile.mkdtemp(prefix="tizo-terminal-bench.")
    files = {"tizo.ini": "\r\noff\r\n\r\n", "max6.col": "2\r\n", "max7.col": "0\r\n",
             "6col.1": "3\r\n7\r\n12\r\n20\r\n33\r\n41\r\n", "6col.2": "1\r\n2\r\n3\r\n4\r\n5\r\n9\r\n"}
    for name, text in files.items():
        with open(os.path.join(directory, name), "w", newline="") as f:
            f.write(text)
    return directory


DOWN, UP, RIGHT, LEFT, ENTER, ESC = b"\x1b[B", b"\x1b[A", b"\x1b[C", b"\x1b[D", b"\r", b"\x1b"


def RunTizo(binary, term, samples):
    directory = DataDirectory()
    env = {"HOME": directory, "PATH": "/usr/bin:/bin", "TERM": term, "LC_ALL": "C.UTF-8"}
    session = Session([binary], directory, env)
    try:
        MeasureSession(session, samples)
    finally:
        code = session.close()
        shutil.rmtree(directory)
    if code != 0:
        raise BenchFailure("%s: exit status %s after Esc, not 0" % (binary, "none, killed" if code is None else code))


def MeasureSession(session, samples):
    session.read(0.5, limit=10)

    def measure(name, keys, page=False):
        latency, size, before = session.key(keys)
        sample = samples.setdefault(name, {"ms": [], "bytes": [], "minimum": []})
        sample["ms"].append(latency)
        sample["bytes"].append(size)
        if page:
            sample["minimum"].append(Minimum(before, session.screen))

    for keys in (DOWN, DOWN, UP, UP):
        measure("highlight move", keys)
    for keys in (RIGHT, LEFT):
        measure("menu change", keys)
    session.key(DOWN)
    measure("window open", ENTER)   # the about box
    measure("restart after a window", ENTER)
    session.key(RIGHT)
    session.key(DOWN)
    session.key(ENTER)  # the span statistic, first page
    for _ in range(4):
        measure("statistic page turn", b" ", page=True)
    session.key(b" ")
    measure("exit (Esc)", ESC)
    if session.screen.unknown:
        print("note: %d sequences the bench does not know" % session.screen.unknown, file=sys.stderr)


def BareReader(workdir):
    source = os.path.join(workdir, "bare_reader.c")
    program = os.path.join(workdir, "bare_reader")
    with open(source, "w") as f:
        f.write(BARE_READER)
    compiler = shutil.which("cc") or shutil.which("gcc") or shutil.which("clang")
    if compiler is None or subprocess.call([compiler, "-O2", "-o", program, source]) != 0:
        sys.exit("a C compiler is needed for the bare reader")
    return program


def RunBare(program, samples, keys=12):
    session = Session([program], None, {"PATH": "/usr/bin:/bin"})
    time.sleep(0.2)
    sample = samples.setdefault("key answered", {"ms": [], "bytes": [], "minimum": []})
    for _ in range(keys):
        latency, size, _ = session.key(b"x")
        sample["ms"].append(latency)
        sample["bytes"].append(size)
    os.write(session.master, b"q")
    session.close()


def Cell(values, digits=2):
    if not values:
        return "-"
    form = "%%.%df" % digits
    return (form + " / " + form) % (min(values), statistics.median(values))


def Report(columns):
    names = list(columns)
    rows = []
    for name in names:
        rows.extend(r for r in columns[name] if r not in rows)
    width = max(len(r) for r in rows) + 2
    header = "".join("%-44s" % name for name in names)
    print("%-*s%s" % (width, "update", header))
    print("%-*s%s" % (width, "", "ms min / median, bytes min / median".ljust(44) * len(names)))
    for row in rows:
        line = "%-*s" % (width, row)
        for name in names:
            sample = columns[name].get(row)
            text = "-" if sample is None else "%s ms  %s B" % (Cell(sample["ms"]), Cell(sample["bytes"], 0))
            if sample and sample["minimum"]:
                ratios = [b / m for b, m in zip(sample["bytes"], sample["minimum"]) if m]
                text += "  %.2fx min" % max(ratios)
            line += "%-44s" % text
        print(line.rstrip())


def PastLimits(name, samples):
    """The byte limits a binary is past, as lines to print."""
    problems = []
    for update, limit in (("highlight move", 75), ("exit (Esc)", 32)):
        worst = max(samples.get(update, {}).get("bytes", [0]))
        if worst > limit:
            problems.append("%s: %s takes %d bytes, more than %d" % (name, update, worst, limit))
    page = samples.get("statistic page turn", {})
    for size, minimum in zip(page.get("bytes", []), page.get("minimum", [])):
        if minimum and size > 1.05 * minimum:
            problems.append("%s: a page turn takes %d bytes, more than 1.05 x %d" % (name, size, minimum))
            break
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("tizo", nargs="+", help="tizo binaries, measured side by side")
    parser.add_argument("--runs", type=int, default=5, help="repetitions of each run")
    parser.add_argument("--quick", action="store_true", help="one run, limits not held")
    parser.add_argument("--term", default="tmux-256color", help="terminal type the program is told")
    args = parser.parse_args()
    if args.quick:
        args.runs = 1
    try:
        return Measure(args)
    except BenchFailure as failure:
        print("failed: %s" % failure, file=sys.stderr)
        return BENCH_FAILED


def Measure(args):
    workdir = tempfile.mkdtemp(prefix="tizo-bare-reader.")
    bare = BareReader(workdir)
    columns = {"bare raw-mode reader": {}}
    for binary in args.tizo:
        columns.setdefault(binary, {})
    for _ in range(args.runs):
        RunBare(bare, columns["bare raw-mode reader"])
        for binary in args.tizo:
            RunTizo(os.path.abspath(binary), args.term, columns[binary])
    shutil.rmtree(workdir)
    print("TERM=%s, %d runs; page turn: the largest bytes / minimum of any run" % (args.term, args.runs))
    Report(columns)
    problems = [line for binary in args.tizo for line in PastLimits(binary, columns[binary])]
    for line in problems:
        print("past its limit: " + line)
    if problems and args.quick:
        print("(a quick run does not hold the limits)")
        return 0
    return PAST_LIMIT if problems else 0


if __name__ == "__main__":
    sys.exit(main())
