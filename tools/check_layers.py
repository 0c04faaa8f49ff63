#!/usr/bin/env python3
"""Fails when a source file includes a header of a folder that its layer may
not see, or changes the working directory, naming FILE:LINE. The build's include roots refuse the same edges
between libraries; this check also keeps the order of the folders inside the
screens library and catches an include written with "../".

    tools/check_layers.py [SRC_DIR]      (default: the repository's src)
"""

import pathlib
import re
import sys

# Folder -> the folders its files may include. A file directly in SRC_DIR
# (main.cpp) wires everything together and may include any folder.
ALLOWED = {
    "core": {"core"},
    "console": {"console", "core"},
    "terminal": {"terminal", "console", "core"},
    "app": {"app", "console", "core"},
    "draws": {"draws", "app", "console", "core"},
    "stats": {"stats", "draws", "app", "console", "core"},
    "settings": {"settings", "app", "console", "core"},
    "help": {"help", "app", "console", "core"},
    "charts": {"charts", "core"},
    "cli": {"cli", "charts", "core"},
}

# The screens' folders sit together under this one; their includes name the
# folder itself ("app/Menu.h"), as the build's include roots link them.
GROUP = "screens"

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# The working directory stays where the user started: a store reaches its
# files through its own directory descriptor (a child may fchdir to it).
CHDIR = re.compile(r'\bchdir\s*\(')


def LayerFolder(parts):
    """The layer folder of a path relative to SRC_DIR."""
    return parts[1] if parts[0] == GROUP and len(parts) > 2 else parts[0]


def IsFolder(src, name):
    return (src / name).is_dir() or (src / GROUP / name).is_dir()


def IncludedFolder(source, written, quoted, src):
    """The folder of src that an include names, or None for a system header."""
    parts = pathlib.PurePosixPath(written).parts
    if quoted and (len(parts) == 1 or parts[0] == ".."):
        target = (source.parent / written).resolve()
        try:
            return LayerFolder(target.relative_to(src.resolve()).parts)
        except ValueError:
            return "outside " + str(src)
    if len(parts) > 1 and (parts[0] in ALLOWED or (quoted and IsFolder(src, parts[0]))):
        return parts[0]
    return None


def Problems(src):
    for source in sorted(p for p in src.rglob("*") if p.suffix in (".h", ".cpp")):
        relative = source.relative_to(src)
        if len(relative.parts) == 1:
            continue
        folder = LayerFolder(relative.parts)
        if folder not in ALLOWED:
            yield f"{source}:1: folder {folder} is in no layer of tools/check_layers.py"
            continue
        for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
            if CHDIR.search(line.split("//")[0]):
                yield f"{source}:{number}: changes the working directory; reach files through the store's descriptor"
            match = INCLUDE.match(line)
            if not match:
                continue
            included = IncludedFolder(source, match.group(2), match.group(1) == '"', src)
            if included is not None and included not in ALLOWED[folder]:
                yield f"{source}:{number}: {folder} may not include {match.group(2)}"


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent / "src")
    if not src.is_dir():
        print(f"check_layers: no directory {src}", file=sys.stderr)
        return 2
    found = list(Problems(src))
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
