#!/usr/bin/env python3
"""The layer check on a fixture with one forbidden include, on a tree with an
include up with "..", a folder of no layer and a chdir, and on the real sources.

    check_layers_test.py CHECKER FIXTURE_SRC REAL_SRC
"""

import pathlib
import subprocess
import sys
import tempfile


def Check(checker, src):
    done = subprocess.run([sys.executable, checker, str(src)], capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines()


def Expect(what, got, expected):
    if got != expected:
        print(f"{what}: expected {expected!r}, got {got!r}")
        return False
    return True


def main():
    checker, fixture, real = sys.argv[1:4]
    ok = Expect("the fixture", Check(checker, fixture),
                (1, [f"{fixture}/core/Store.cpp:3: core may not include console/Screen.h"]))
    # What the build's include roots cannot refuse.
    with tempfile.TemporaryDirectory() as tree:
        root = pathlib.Path(tree)
        for folder, name, text in [("console", "Field.cpp", '#include <string>\n#include "../screens/app/Menu.h"\n'),
                                   ("widgets", "Button.cpp", '#include "core/Rules.h"\n'),
                                   ("core", "Dir.cpp", 'void Enter() { chdir("data"); }\n// fchdir(fd) is the child\'s\n')]:
            (root / folder).mkdir()
            (root / folder / name).write_text(text)
        ok &= Expect("an include up with .. and a folder of no layer", Check(checker, root),
                     (1, [f"{root}/console/Field.cpp:2: console may not include ../screens/app/Menu.h",
                          f"{root}/core/Dir.cpp:1: changes the working directory; reach files through the "
                          "store's descriptor",
                          f"{root}/widgets/Button.cpp:1: folder widgets is in no layer of tools/check_layers.py"]))
    ok &= Expect("the sources", Check(checker, real), (0, []))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
