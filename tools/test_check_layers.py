#!/usr/bin/env python3
"""The layer check against copies of this tree with one fault planted in each:
it passes the copy as it stands and fails every planted fault, naming it."""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOLS = pathlib.Path(__file__).resolve().parent
ROOT = TOOLS.parent
CHECK = TOOLS / "check_layers.py"
PROGRAM = ("platform", "updater", "hosts", "content", "online", "app")
SOURCES = (".h", ".cpp", ".in")

# What is planted (a file of the tree and the line added to its head), and
# what the check must say of it.
FAULTS = [
    ("worker source calls back into its owner", "online/tqclass_thread.cpp", '#include "main_online.h"',
     "mutual dependency: online/main_online -> online/tqclass_thread -> online/main_online"),
    ("worker header calls back into its owner", "online/tqclass_thread.h", '#include "main_online.h"',
     "mutual dependency: online/main_online -> online/tqclass_thread -> online/main_online"),
    ("update window calls back into its owner", "online/F_Update.cpp", '#include "main_online.h"',
     "mutual dependency: online/main_online -> online/F_Update -> online/main_online"),
    ("content window includes a layer above it", "content/windows/arm.h", '#include "main_online.h"',
     "content/windows/arm.h (content_windows) includes main_online.h (online)"),
    ("source in no layer", "online/replies/extra/orphan.cpp", "",
     "online/replies/extra/orphan.cpp: in no layer"),
]


def copy_tree(target):
    """Every CMakeLists.txt of the tree and the program's sources: what the check reads."""
    for folder, dirs, names in os.walk(ROOT):
        here = pathlib.Path(folder)
        dirs[:] = [d for d in dirs if not d.startswith((".", "build")) and d != "__pycache__"]
        top = here.relative_to(ROOT).parts[:1]
        for name in names:
            path = here / name
            if name == "CMakeLists.txt" or (top and top[0] in PROGRAM and path.suffix in SOURCES):
                copy = target / path.relative_to(ROOT)
                copy.parent.mkdir(parents=True, exist_ok=True)
                shutil.copyfile(path, copy)


def run_check(root):
    result = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
    return result.returncode, result.stdout


class LayerCheckTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.temp.name)
        copy_tree(self.root)

    def tearDown(self):
        self.temp.cleanup()

    def test_tree_as_it_stands_passes(self):
        code, out = run_check(self.root)
        self.assertEqual(code, 0, out)
        self.assertIn(", 0 faults", out)

    def test_planted_faults_fail(self):
        for case, file, line, said in FAULTS:
            with self.subTest(case):
                planted = self.root / file
                original = planted.read_text(encoding="utf-8") if planted.exists() else None
                planted.parent.mkdir(parents=True, exist_ok=True)
                planted.write_text(line + "\n" + (original or ""), encoding="utf-8")
                try:
                    code, out = run_check(self.root)
                finally:
                    if original is None:
                        planted.unlink()
                    else:
                        planted.write_text(original, encoding="utf-8")
                self.assertEqual(code, 1, out)
                self.assertIn(said, out.splitlines())


if __name__ == "__main__":
    unittest.main()
