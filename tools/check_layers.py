#!/usr/bin/env python3
"""Checks that no source includes a header of a layer above its own, and that
no units of the program depend on each other. A layer is one library of the
build, and its files are those of its folder: the folder's CMakeLists.txt
names the library (its first add_library or add_executable), and what the
library links there, directly or through the layers it links, is what its
files may include. So the build is the one list of layers. A folder of the
program that holds sources but names no library fails the check, so that
every new file is given its place.

The folders read in the order of the layers: a library links only libraries
that the build defines before it, as add_subdirectory walks the folders, so
no include runs from a folder to one that the build adds after it.

A unit is a source and its header (tqclass_thread.cpp and tqclass_thread.h).
A unit depends on another when one of its files includes the other's header;
two units that depend on each other, directly or round a longer circle, fail
the check, so that a worker that calls back into its owner is found even when
no header includes itself.

The tree checked is the one this script belongs to, or the one given as its
argument."""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
# The program's folders; tests, benchmarks, fuzzers and tools may use any layer.
PROGRAM = ("platform", "updater", "hosts", "content", "online", "app")
SOURCES = (".h", ".cpp", ".in")

TARGET = re.compile(r"^\s*add_(?:library|executable)\(\s*(\w+)", re.M)
LINKS = re.compile(r"target_link_libraries\(\s*(\w+)([^)]*)\)", re.S)
FORMS = re.compile(r"qt6_wrap_ui\(\s*\w+([^)]*)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
STATEMENT = re.compile(r"^\s*(if|endif|add_subdirectory|add_library|add_executable)\(\s*([^)\s]*)", re.M)
COMMENT = re.compile(r"#.*")


def read_build():
    """Each layer's folder, the layers it links, and the forms it compiles."""
    folders, links, forms = {}, {}, {}
    for top in PROGRAM:
        for cmake in sorted((ROOT / top).rglob("CMakeLists.txt")):
            text = cmake.read_text(encoding="utf-8")
            target = TARGET.search(text)
            if target:
                folders[target.group(1)] = cmake.parent
                forms[target.group(1)] = re.findall(r"(\w+)\.ui", " ".join(FORMS.findall(text)))
            for name, used in LINKS.findall(text):
                links.setdefault(name, set()).update(used.split())
    return folders, links, forms


def build_order(folder=ROOT, order=None):
    """The targets in the order the build defines them, down the folders as
    add_subdirectory names them. The blocks inside if(TQ_FUZZ) are left out:
    the fuzzing build takes a part of the same folders, in the same order."""
    order = [] if order is None else order
    text = COMMENT.sub("", (folder / "CMakeLists.txt").read_text(encoding="utf-8"))
    skipping = 0  # how deep inside an if(TQ_FUZZ) block
    for statement, argument in STATEMENT.findall(text):
        if skipping:
            skipping += {"if": 1, "endif": -1}.get(statement, 0)
        elif statement == "if" and argument == "TQ_FUZZ":
            skipping = 1
        elif statement == "add_subdirectory":
            build_order(folder / argument, order)
        elif statement in ("add_library", "add_executable"):
            order.append(argument)
    return order


def reachable(layer, links, layers):
    """The layers that layer links, directly or through others, and itself."""
    seen, todo = {layer}, [layer]
    while todo:
        for used in links.get(todo.pop(), ()):
            if used in layers and used not in seen:
                seen.add(used)
                todo.append(used)
    return seen


def link_order_faults(folders, links):
    """Each layer that links one the build defines after it, or is not built."""
    faults = []
    position = {target: index for index, target in enumerate(build_order())}
    for layer, folder in folders.items():
        cmake = (folder / "CMakeLists.txt").relative_to(ROOT)
        if layer not in position:
            faults.append(f"{cmake}: {layer} is not in the build")
            continue
        for used in sorted(links.get(layer, set()) & folders.keys()):
            if position.get(used, -1) > position[layer]:
                faults.append(f"{cmake}: {layer} links {used}, whose folder the build adds after its own")
    return faults


def header_name(path):
    return path.name[: -len(".in")] if path.suffix == ".in" else path.name


def unit_name(path):
    """A source and its header name one unit: its folder and the file's stem."""
    stem = header_name(path).rsplit(".", 1)[0]
    return (path.parent / stem).relative_to(ROOT).as_posix()


def circle_faults(graph):
    """Each circle of units that depend on each other, once."""
    faults, state = [], {}

    def visit(unit, trail):
        if state.get(unit) == "done":
            return
        if state.get(unit) == "open":
            circle = trail[trail.index(unit):] + [unit]
            faults.append("mutual dependency: " + " -> ".join(circle))
            return
        state[unit] = "open"
        for used in sorted(graph.get(unit, ())):
            visit(used, trail + [unit])
        state[unit] = "done"

    for unit in sorted(graph):
        visit(unit, [])
    return faults


def main():
    failures = []
    folders, links, forms = read_build()
    layer_of_folder = {folder: layer for layer, folder in folders.items()}
    layer_of = {}  # header or source name -> layer
    unit_of = {}  # header or source name -> unit
    files = {}  # layer -> its source files
    for top in PROGRAM:
        for path in sorted((ROOT / top).rglob("*")):
            if path.suffix not in SOURCES:
                continue
            layer = layer_of_folder.get(path.parent)
            if layer is None:
                failures.append(f"{path.relative_to(ROOT)}: in no layer")
                continue
            files.setdefault(layer, []).append(path)
            name = header_name(path)
            if layer_of.get(name, layer) != layer:
                failures.append(f"{path.relative_to(ROOT)}: {name} is also in {layer_of[name]}")
            layer_of[name] = layer
            unit_of[name] = unit_name(path)
    failures += link_order_faults(folders, links)
    for layer, stems in forms.items():
        for stem in stems:
            layer_of[f"ui_{stem}.h"] = layer

    graph = {}  # unit -> the units it depends on
    for layer, paths in files.items():
        allowed = reachable(layer, links, folders)
        for path in paths:
            included = INCLUDE.findall(path.read_text(encoding="utf-8"))
            unit = unit_name(path)
            graph.setdefault(unit, set()).update(
                unit_of[name] for name in included if name in unit_of and unit_of[name] != unit)
            for name in included:
                other = layer_of.get(name)
                if other is not None and other not in allowed:
                    failures.append(f"{path.relative_to(ROOT)} ({layer}) includes {name} ({other})")

    failures += circle_faults(graph)
    for failure in failures:
        print(failure)
    checked = sum(len(paths) for paths in files.values())
    print(f"{checked} files in {len(graph)} units and {len(files)} layers checked, {len(failures)} faults")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
