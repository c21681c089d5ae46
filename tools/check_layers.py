#!/usr/bin/env python3
"""Checks that no source includes a header of a layer above its own, and that
the program's own includes form no circle. A layer is one library of the
build, and its files are those of its folder: the folder's CMakeLists.txt
names the library (its first add_library or add_executable), and what the
library links there, directly or through the layers it links, is what its
files may include. So the build is the one list of layers. A folder of the
program that holds sources but names no library fails the check, so that
every new file is given its place.

The folders read in the order of the layers: a library links only libraries
that the build defines before it, as add_subdirectory walks the folders, so
no include runs from a folder to one that the build adds after it."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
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


def main():
    failures = []
    folders, links, forms = read_build()
    layer_of_folder = {folder: layer for layer, folder in folders.items()}
    layer_of = {}  # header or source name -> layer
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
    failures += link_order_faults(folders, links)
    for layer, stems in forms.items():
        for stem in stems:
            layer_of[f"ui_{stem}.h"] = layer

    graph = {}
    for layer, paths in files.items():
        allowed = reachable(layer, links, folders)
        for path in paths:
            included = INCLUDE.findall(path.read_text(encoding="utf-8"))
            graph[header_name(path)] = [name for name in included if name in layer_of]
            for name in included:
                other = layer_of.get(name)
                if other is not None and other not in allowed:
                    failures.append(f"{path.relative_to(ROOT)} ({layer}) includes {name} ({other})")

    # A circle of includes among the program's own headers.
    state = {}

    def visit(name, trail):
        if state.get(name) == "done":
            return
        if state.get(name) == "open":
            failures.append("include circle: " + " -> ".join(trail[trail.index(name):] + [name]))
            return
        state[name] = "open"
        for child in graph.get(name, []):
            visit(child, trail + [name])
        state[name] = "done"

    for name in sorted(graph):
        visit(name, [])
    for failure in failures:
        print(failure)
    print(f"{len(graph)} files in {len(files)} layers checked, {len(failures)} faults")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
