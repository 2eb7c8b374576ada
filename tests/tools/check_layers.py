#!/usr/bin/env python3
"""Checks that the library's folders depend on each other in one direction only.

The folders under src/ are layers, lowest first: platform, core, output, session, widgets. A file
may include headers of its own layer and of the layers below it, never of a layer above, so no two
folders can include each other. Layers below widgets also stay free of Qt Widgets and Qt Print
Support, which is what lets velmora-print and the benchmarks run without them.

velmora-print (apps/velmora-print beside SOURCE_DIR) sits on the session layer: its files include
no widgets/ header and no Qt Widgets or Print Support header, so the program links no Qt Widgets.

Each layer has one namespace of its own, velmora::<layer>: a file of a layer opens no other
velmora namespace (but for forward declarations and the aliases that keep older names working),
so a name says which layer it lives in. Files include the library's headers as
<Velmora/<layer>/...>, the way hosts include the installed ones, never as "<layer>/...".

Usage: check_layers.py SOURCE_DIR     exit 0 when every include keeps the order, 1 otherwise.
"""
import os
import re
import sys

LAYERS = ["platform", "core", "output", "session", "widgets"]
RANK = {name: i for i, name in enumerate(LAYERS)}
WIDGETS = RANK["widgets"]

LOCAL_INCLUDE = re.compile(r'^\s*#\s*include\s+<Velmora/([^>/]+)/[^>]+>')
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"')
NAMESPACE = re.compile(r'^\s*namespace\s+(velmora(?:::\w+)*)\s*\{(.*)$')
FORWARD_ONLY = re.compile(r'^\s*((class|struct|enum\s+class)\s+\w+\s*;\s*)*$')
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
                    lines = f.read().splitlines()
                found.extend(namespace_problems(shown, layer, lines))
                for number, line in enumerate(lines, 1):
                    quoted = QUOTED_INCLUDE.match(line)
                    if quoted and quoted.group(1) in RANK:
                        found.append(f"{shown}:{number}: includes \"{line.split(chr(34))[1]}\"; "
                                     "the library's headers are included as <Velmora/...>")
                    local = LOCAL_INCLUDE.match(line)
                    if local and local.group(1) in RANK and RANK[local.group(1)] > RANK[layer]:
                        found.append(f"{shown}:{number}: {layer} includes {local.group(1)}, a layer above it")
                    system = SYSTEM_INCLUDE.match(line)
                    if system and RANK[layer] < WIDGETS and widget_header(system.group(1)):
                        found.append(f"{shown}:{number}: {layer} includes <{system.group(1)}>, "
                                     "which needs Qt Widgets")
    found.extend(print_app_problems(source_dir))
    return found


def namespace_problems(shown, layer, lines):
    """Namespaces a file opens other than its layer's (forward declarations and aliases aside)."""
    found = []
    own = f"velmora::{layer}"
    for number, line in enumerate(lines, 1):
        m = NAMESPACE.match(line)
        if not m:
            continue
        name = m.group(1)
        if name == own or name.startswith(own + "::"):
            continue
        # A block that only declares names of another layer, or renames them for older callers.
        body = []
        for later in lines[number:]:
            if later.strip().startswith("}"):
                break
            body.append(later.split("//")[0])
        text = " ".join(body)
        if FORWARD_ONLY.match(text) or all(b.strip() == "" or b.strip().startswith("using ") for b in body):
            continue
        found.append(f"{shown}:{number}: {layer} declares names in {name}; its namespace is {own}")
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
                        header = line.split("<")[1].rstrip("> ")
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
