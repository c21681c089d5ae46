#!/usr/bin/env python3
"""Checks that no source includes a header of a layer above its own, and that
the program's own includes form no circle. Each layer below is one library of
the build (README, "Layout"); a file of the program that no layer names fails
the check, so that every new file is given its place."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Each layer's files (stems, in their folder) and the layers it may use.
LAYERS = {
    "platform_core": ("platform", "gbk profile_file runnable_program", ""),
    "platform_base": ("platform", "folders http_client md5_file process_start qt_gbk resource_index "
                      "version_text worker_thread settings", "platform_core"),
    "platform_widgets": ("platform", "application form_conventions link_label message_boxes news_browser "
                         "status_bar url_opener", "platform_base platform_core"),
    "content_data": ("content", "content_access main_state", "platform_base platform_core"),
    "content_windows": ("content", "content_host arm card res_picture ui_arm ui_card",
                        "content_data platform_widgets platform_base platform_core"),
    "online_replies": ("online", "reply_numbers", ""),
    "online": ("online", "F_Update main_online online_host tqclass_thread ui_F_Update",
               "online_replies content_data platform_widgets platform_base platform_core"),
    "app": ("app", "main about_tab boss_tab combo_tab map_tab tq_toolbox ui_main",
            "content_windows online online_replies content_data platform_widgets platform_base platform_core"),
    "updater": ("updater", "update os", "platform_core"),
}

LAYER_OF = {}  # header or source name -> layer
for layer, (folder, stems, _) in LAYERS.items():
    for stem in stems.split():
        for ext in (".h", ".cpp", ".h.in"):
            LAYER_OF[stem + ext] = layer

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main():
    failures = []
    graph = {}
    for layer, (folder, _, uses) in LAYERS.items():
        allowed = set(uses.split()) | {layer}
        for path in sorted((ROOT / folder).glob("*")):
            if path.suffix not in (".h", ".cpp", ".in"):
                continue
            if LAYER_OF.get(path.name) is None:
                failures.append(f"{path.relative_to(ROOT)}: in no layer")
                continue
            if LAYER_OF[path.name] != layer:
                continue
            included = INCLUDE.findall(path.read_text(encoding="utf-8"))
            graph[path.name] = [name for name in included if name in LAYER_OF]
            for name in included:
                other = LAYER_OF.get(name)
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
    print(f"{len(graph)} files checked, {len(failures)} faults")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
