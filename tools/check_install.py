#!/usr/bin/python3
"""Installs a build into a scratch prefix and checks what a desktop finds there:

    /usr/bin/python3 tools/check_install.py CMAKE BUILD_DIR

the program in bin/, its desktop entry in share/applications (valid as
desktop-file-validate reads it, starting the installed program under the
application's title) and the icon it names in share/icons/hicolor, at every
size as large as its folder says. Prints each problem; fails on any.
"""
import configparser
import os
import shutil
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

ENTRY = "share/applications/tq_toolbox.desktop"
TITLE = "Telbrisk工具箱"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def png_size(path):
    """Width and height from a PNG's header, or None for anything else."""
    head = path.read_bytes()[:24]
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def entry_problems(prefix):
    entry = prefix / ENTRY
    if not entry.is_file():
        return [f"no desktop entry {ENTRY}"]
    validator = shutil.which("desktop-file-validate")
    if not validator:
        return ["desktop-file-validate is missing (package desktop-file-utils)"]
    problems = []
    checked = subprocess.run([validator, str(entry)], capture_output=True, text=True)
    if checked.returncode != 0 or checked.stdout.strip():
        problems.append(f"desktop-file-validate: {checked.stdout.strip() or checked.returncode}")
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(entry, encoding="utf-8")
    fields = parser["Desktop Entry"]
    if fields.get("Name") != TITLE:
        problems.append(f"Name is {fields.get('Name')!r}, not {TITLE!r}")
    program = prefix / "bin" / fields.get("Exec", "").split(" ")[0]
    if not (program.is_file() and os.access(program, os.X_OK)):
        problems.append(f"Exec names no installed program: {fields.get('Exec')!r}")
    icon = fields.get("Icon", "")
    for size in ICON_SIZES:
        picture = prefix / f"share/icons/hicolor/{size}x{size}/apps/{icon}.png"
        if not picture.is_file():
            problems.append(f"no icon {picture.relative_to(prefix)}")
        elif png_size(picture) != (size, size):
            problems.append(f"{picture.relative_to(prefix)} is {png_size(picture)}, not {size}x{size}")
    return problems


def main():
    cmake, build = sys.argv[1], Path(sys.argv[2]).resolve()
    with tempfile.TemporaryDirectory(prefix="tq-install-") as scratch:
        prefix = Path(scratch)
        installed = subprocess.run([cmake, "--install", str(build), "--prefix", str(prefix)],
                                   capture_output=True, text=True)
        problems = [f"cmake --install failed: {installed.stderr.strip()}"] if installed.returncode else []
        problems += entry_problems(prefix)
    for problem in problems:
        print(problem)
    print(f"{len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
