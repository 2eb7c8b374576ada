#!/usr/bin/env python3
"""Checks that the library's folders depend on each other in one direction only.

The folders under src/ are layers, lowest first: platform, core, output, session, widgets. A file
may include headers of its own layer and of the layers below it, never of a layer above, so no two
folders can include each other. Layers below widgets also stay free of Qt Widgets and Qt Print
Support, which is what lets velmora-print and the benchmarks run without them.

velmora-print (apps/velmora-print beside SOURCE_DIR) sits on the session layer: its files include
no widgets/ header and no Qt Widgets or Print Support header, so the program links no Qt Widgets.

Usage: check_layers.py SOURCE_DIR     exit 0 when every include keeps the order, 1 otherwise.
"""
import os
import re
import sys

LAYERS = ["platform", "core", "output", "session", "widgets"]
RANK = {name: i for i, name in enumerate(LAYERS)}
WIDGETS = RANK["widgets"]

LOCAL_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"')
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s+<([^>]+)>")

# Qt headers that need the Widgets or Print Support modules.
WIDGET_MODULES = ("QtWidgets/", "QtPrintSupport/")
WIDGET_CLASSES = re.compile(
    r"^Q(Widget|Dialog|Application|AbstractButton|PushButton|RadioButton|CheckBox|Label|LineEdit|"
    r"GroupBox|Frame|ScrollBar|ListWidget|MessageBox|FontDialog|FileDialog|Layout|BoxLayout|"
    r"GridLayout|Style|Menu|Action|ToolTip|Printer|PrinterInfo|PrintDialog|PageSetupDialog|"
    r"PrintPreviewWidget|PrintPreviewDialog|AbstractScrollArea|ScrollArea|SpinBox|ComboBox|"
    r"Splitter|StatusBar|MainWindow|ToolButton)$")


def widget_header(name):
    return name.startswith(WIDGET_MODULES) or bool(WIDGET_CLASSES.match(name.split("/")[-1]))


def problems(source_dir):
    found = []
    for layer in LAYERS:
        folder = os.path.join(source_dir, layer)
        if not os.path.isdir(folder):
            found.append(f"{layer}/: the layer's folder is missing")
            continue
        for root, _, files in os.walk(folder):
            for file in sorted(files):
                if not file.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(root, file)
                shown = os.path.relpath(path, source_dir)
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        local = LOCAL_INCLUDE.match(line)
                        if local and local.group(1) in RANK and RANK[local.group(1)] > RANK[layer]:
                            found.append(f"{shown}:{number}: {layer} includes {local.group(1)}, a layer above it")
                        system = SYSTEM_INCLUDE.match(line)
                        if system and RANK[layer] < WIDGETS and widget_header(system.group(1)):
                            found.append(f"{shown}:{number}: {layer} includes <{system.group(1)}>, "
                                         "which needs Qt Widgets")
    found.extend(print_app_problems(source_dir))
    return found


PRINT_APP = os.path.join("..", "apps", "velmora-print")


def print_app_problems(source_dir):
    found = []
    folder = os.path.join(source_dir, PRINT_APP)
    if not os.path.isdir(folder):
        return [f"{os.path.normpath(PRINT_APP)}/: the program's folder is missing"]
    for root, _, files in os.walk(folder):
        for file in sorted(files):
            if not file.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, file)
            shown = os.path.relpath(path, os.path.join(source_dir, ".."))
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    local = LOCAL_INCLUDE.match(line)
                    if local and local.group(1) == "widgets":
                        header = line.split('"')[1]
                        found.append(f"{shown}:{number}: velmora-print includes {header}, a widgets header")
                    system = SYSTEM_INCLUDE.match(line)
                    if system and widget_header(system.group(1)):
                        found.append(f"{shown}:{number}: velmora-print includes <{system.group(1)}>, "
                                     "which needs Qt Widgets")
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    found = problems(sys.argv[1])
    for p in found:
        print(p)
    if found:
        print(f"{len(found)} include(s) break the layer order " + " -> ".join(LAYERS))
        return 1
    print("layers in order: " + " -> ".join(LAYERS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
