#!/usr/bin/python3
"""Rebuilds the shipped content of data/ from the generators tools/gen_*_content.py.

    /usr/bin/python3 tools/gen_content.py           rebuild data/ini, data/txt, data/jpg and data/forms/logo.jpg
    /usr/bin/python3 tools/gen_content.py --check   rebuild into a scratch folder and compare with data/, byte for byte

Every generator's generate(root), run in this process, writes into a scratch
folder first; a rebuild then puts the result in place and removes files of
data/ini, data/txt and data/jpg that no generator makes any more. The check
fails on any file that differs, is missing or is left over.
"""
import filecmp
import importlib
import shutil
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # importing the generators writes nothing into the source tree

TOOLS = Path(__file__).resolve().parent
SOURCE = TOOLS.parent
GENERATED_FOLDERS = ("data/ini", "data/txt", "data/jpg")
GENERATED_FILES = ("data/forms/logo.jpg",)


def generate(root):
    for generator in sorted(TOOLS.glob("gen_*_content.py")):
        importlib.import_module(generator.stem).generate(root)


def files_of(root):
    found = {p.relative_to(root).as_posix() for folder in GENERATED_FOLDERS
             for p in (root / folder).glob("*") if p.is_file()}
    return found | {f for f in GENERATED_FILES if (root / f).is_file()}


def differences(made, shipped):
    made_files, shipped_files = files_of(made), files_of(shipped)
    problems = [f"missing from data/: {f}" for f in sorted(made_files - shipped_files)]
    problems += [f"no generator makes: {f}" for f in sorted(shipped_files - made_files)]
    problems += [f"differs: {f}" for f in sorted(made_files & shipped_files)
                 if not filecmp.cmp(made / f, shipped / f, shallow=False)]
    return problems


def main():
    with tempfile.TemporaryDirectory(prefix="tq-content-") as scratch:
        made = Path(scratch)
        generate(made)
        if "--check" in sys.argv[1:]:
            problems = differences(made, SOURCE)
            for problem in problems:
                print(problem)
            print(f"{len(files_of(made))} files generated, {len(problems)} differences")
            return 1 if problems else 0
        for f in files_of(SOURCE) - files_of(made):
            (SOURCE / f).unlink()
        for f in sorted(files_of(made)):
            shutil.copyfile(made / f, SOURCE / f)
        print(f"{len(files_of(made))} files written to data/")
    return 0


if __name__ == "__main__":
    sys.exit(main())
