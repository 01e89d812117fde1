#!/usr/bin/env python3
"""Checks that each library and program links exactly the project libraries
whose headers its own files include, and links PUBLIC exactly those that its
headers include (a static library's headers are all public: any other
library may include them).

    python3 scripts/check_links.py [<source root>]

It reads every CMakeLists.txt of the tree except those of tests/ and bench/
(test programs link their fixtures and doubles by their own rules): the
libraries and programs defined there (add_library, add_executable,
target_sources), and the project libraries named in their
target_link_libraries; libraries from outside the tree (Qt, GoogleTest,
pkg-config targets) are not checked. A header belongs to the library whose
source list names it or the source file of the same name beside it;
otherwise to the one library its folder defines (a header generated from
"<name>.h.in" too). Each difference is printed on a line of its own, naming
the target, the library and the file whose include calls for it; the exit
status is 1 when there is any.

It also checks the direction of each use against the layer order of
docs/architecture.md (LAYER_ORDER): a library or program uses only the
libraries of the rows below its own, and in its own row only those of its
own folder, or of any folder of the row where the row's folders may use one
another; a folder the order does not place is a difference too, and so are
libraries of one row that use one another in a circle.
"""

import os
import re
import sys

SKIPPED_TOP_FOLDERS = {"tests", "bench", ".git"}
SOURCE_SUFFIXES = (".cpp", ".cc", ".c", ".h")
LIBRARY_KEYWORDS = {"STATIC", "SHARED", "MODULE", "OBJECT", "INTERFACE", "EXCLUDE_FROM_ALL"}
LINK_SCOPES = {"PUBLIC": "PUBLIC", "PRIVATE": "PRIVATE", "INTERFACE": "PUBLIC",
               "LINK_PUBLIC": "PUBLIC", "LINK_PRIVATE": "PRIVATE"}
# The layers from the top down, as docs/architecture.md draws them: (layer,
# folders of one row, whether the row's folders may use one another). A
# folder "<parent>/*" stands for every folder right under the parent that no
# row names.
LAYER_ORDER = [
    ("programs", ["request", "config", "uninstall"], False),
    ("request client", ["request/mainwindow"], False),
    ("request client", ["request/workorders", "request/mail"], False),
    ("request client", ["request/notes", "request/prefs"], False),
    ("request client", ["request/data"], False),
    ("request client", ["request/base"], False),
    ("report side", ["reports/manager"], False),
    ("report side", ["reports/exports", "reports/mail"], False),
    ("shared", ["common/forms", "db"], False),
    ("shared", ["common", "common/SendMail"], False),
    ("platform", ["platform/reportdesigner"], False),
    ("platform", ["platform/report/view"], False),
    ("platform", ["platform/report/devices"], False),
    ("platform", ["platform/report/layout"], False),
    ("platform", ["platform/report/data"], False),
    ("platform", ["platform/report/model"], False),
    ("platform", ["platform/*"], True),
]
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
COMMAND = re.compile(r"\b([A-Za-z_][A-Za-z0-9_]*)\s*\(")


class Target:
    def __init__(self, name, kind, folder, listfile):
        self.name = name
        self.kind = kind  # "library" or "program"
        self.folder = folder  # relative to the root, "/"-separated
        self.listfile = listfile
        self.sources = []  # relative to the root
        self.links = {}  # project-or-not name -> "PUBLIC" / "PRIVATE"


def strip_comments(text):
    out = []
    for line in text.splitlines():
        in_quotes = False
        for i, c in enumerate(line):
            if c == '"':
                in_quotes = not in_quotes
            elif c == "#" and not in_quotes:
                line = line[:i]
                break
        out.append(line)
    return "\n".join(out)


def commands(text):
    """(name, arguments) of each command call of a CMake file."""
    text = strip_comments(text)
    pos = 0
    while True:
        m = COMMAND.search(text, pos)
        if not m:
            return
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            i += 1
        yield m.group(1).lower(), text[m.end():i - 1].split()
        pos = i


def read_targets(root):
    targets = {}
    for folder, subfolders, files in os.walk(root):
        rel = os.path.relpath(folder, root).replace(os.sep, "/")
        rel = "" if rel == "." else rel
        if rel == "":
            subfolders[:] = [s for s in subfolders if s not in SKIPPED_TOP_FOLDERS
                             and not os.path.exists(os.path.join(folder, s, "CMakeCache.txt"))]
        subfolders.sort()
        if "CMakeLists.txt" not in files:
            continue
        listfile = os.path.join(rel, "CMakeLists.txt") if rel else "CMakeLists.txt"
        with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as f:
            text = f.read()
        for name, args in commands(text):
            if name in ("add_library", "add_executable") and args:
                if "IMPORTED" in args or "ALIAS" in args:
                    continue
                kind = "library" if name == "add_library" else "program"
                target = targets.setdefault(args[0], Target(args[0], kind, rel, listfile))
                add_sources(target, root, [a for a in args[1:] if a not in LIBRARY_KEYWORDS])
            elif name == "target_sources" and args and args[0] in targets:
                scope, files_ = "PRIVATE", []
                for a in args[1:]:
                    if a in ("PUBLIC", "PRIVATE", "INTERFACE"):
                        scope = a
                    elif scope != "INTERFACE":
                        files_.append(a)
                add_sources(targets[args[0]], root, files_)
            elif name == "target_link_libraries" and args and args[0] in targets:
                scope = "PUBLIC"
                for a in args[1:]:
                    if a in LINK_SCOPES:
                        scope = LINK_SCOPES[a]
                    else:
                        targets[args[0]].links[a] = scope
    return targets


def add_sources(target, root, names):
    for n in names:
        if "$" in n or not n.endswith(SOURCE_SUFFIXES):
            continue
        path = os.path.normpath(os.path.join(target.folder, n)).replace(os.sep, "/")
        if os.path.exists(os.path.join(root, path)):
            target.sources.append(path)


def header_owners(root, targets):
    """Maps each header of the tree (and each header generated from a
    "<name>.h.in") to the library it belongs to; None where its folder
    defines several libraries and none of them names it."""
    libraries = [t for t in targets.values() if t.kind == "library"]
    by_folder = {}
    for t in libraries:
        by_folder.setdefault(t.folder, []).append(t)
    owners = {}
    for t in libraries:
        for s in t.sources:
            header = os.path.splitext(s)[0] + ".h"
            if os.path.exists(os.path.join(root, header)):
                owners[header] = t.name
    for folder, libs in by_folder.items():
        for entry in os.listdir(os.path.join(root, folder or ".")):
            header = entry[:-3] if entry.endswith(".h.in") else entry
            if not header.endswith(".h"):
                continue
            path = f"{folder}/{header}" if folder else header
            if path not in owners:
                owners[path] = libs[0].name if len(libs) == 1 else None
    return owners


def includes(root, path):
    if not os.path.exists(os.path.join(root, path)):
        path += ".in"  # a header generated at configure time
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        return INCLUDE_LINE.findall(f.read())


def place(folder, order):
    """(row index, layer) of a folder in the order; None when no row names it."""
    for i, (layer, folders, _) in enumerate(order):
        if folder in folders:
            return i, layer
    parent = folder.rpartition("/")[0]
    for i, (layer, folders, _) in enumerate(order):
        if parent and parent + "/*" in folders:
            return i, layer
    return None


def order_differences(targets, uses, order):
    """The uses that go up or sideways in the layer order, the folders it
    does not place, and the libraries of a row that use themselves through
    others of it.
    uses maps a target's name to {library: the include or link that calls
    for it}."""
    differences = []
    row_uses = {}  # the uses within a row, the only ones that can go round in a circle
    for t in sorted(targets.values(), key=lambda t: t.name):
        here = place(t.folder, order)
        if here is None:
            differences.append(f"{t.name}: its folder {t.folder or '(top)'} has no place in the layer order")
            continue
        for lib, why in sorted(uses.get(t.name, {}).items()):
            there = place(targets[lib].folder, order)
            if there is None:
                continue
            if there[0] == here[0]:
                row_uses.setdefault(t.name, {})[lib] = why
            if targets[lib].folder == t.folder:
                continue
            if there[0] < here[0]:
                differences.append(f"{t.name} ({t.folder}, {here[1]}) uses {lib} ({targets[lib].folder}, {there[1]}),"
                                   f" which stands above it: {why}")
            elif there[0] == here[0] and not order[here[0]][2]:
                differences.append(f"{t.name} ({t.folder}) uses {lib} ({targets[lib].folder}), which stands beside it"
                                   f" in the {here[1]}: {why}")
    differences.extend(cycles(row_uses))
    return differences


def cycles(uses):
    """Each library that uses itself through others, once per circle."""
    found, seen = [], set()
    for start in sorted(uses):
        path, on_path, done = [], set(), set()

        def walk(name):
            if name in on_path:
                circle = path[path.index(name):]
                key = frozenset(circle)
                if key not in seen:
                    seen.add(key)
                    found.append("a circle of uses: " + " -> ".join(circle + [name]))
                return
            if name in done:
                return
            path.append(name)
            on_path.add(name)
            for lib in sorted(uses.get(name, {})):
                walk(lib)
            path.pop()
            on_path.discard(name)
            done.add(name)

        walk(start)
    return found


def check(root, order=LAYER_ORDER):
    targets = read_targets(root)
    owners = header_owners(root, targets)
    project_libraries = {t.name for t in targets.values() if t.kind == "library"}
    differences = []
    uses = {}  # target -> {library: what calls for it}, for the layer order

    for t in sorted(targets.values(), key=lambda t: t.name):
        own_headers = sorted(h for h, o in owners.items() if o == t.name)
        files = sorted(set(t.sources) | set(own_headers))
        needed = {}  # library -> the first file of ours that includes one of its headers
        public_needed = {}  # the same, from our headers
        for f in files:
            for inc in includes(root, f):
                if inc not in owners:
                    if os.path.exists(os.path.join(root, inc)) or os.path.exists(os.path.join(root, inc + ".in")):
                        if os.path.dirname(inc) != os.path.dirname(f):
                            differences.append(f"{t.name}: {f} includes {inc}, which no library of the tree holds")
                    continue
                owner = owners[inc]
                if owner is None:
                    if os.path.dirname(inc) != t.folder:
                        differences.append(
                            f"{t.name}: {f} includes {inc}, whose folder holds several libraries and none of"
                            f" them names it in its sources")
                    continue
                if owner == t.name:
                    continue
                needed.setdefault(owner, f"{f} includes {inc}")
                if t.kind == "library" and f.endswith(".h"):
                    public_needed.setdefault(owner, f"{f} includes {inc}")

        linked = {lib: scope for lib, scope in t.links.items() if lib in project_libraries}
        where = f"({t.listfile})"
        uses[t.name] = {lib: f"links it {where}" for lib in linked}
        uses[t.name].update(needed)
        for lib in sorted(set(needed) - set(linked)):
            if lib in public_needed:
                differences.append(f"{t.name}: missing link {lib} (PUBLIC): {public_needed[lib]} {where}")
            else:
                differences.append(f"{t.name}: missing link {lib} (PRIVATE): {needed[lib]} {where}")
        for lib in sorted(set(linked) - set(needed)):
            differences.append(f"{t.name}: extra link {lib}: no file of {t.name} includes a header of it {where}")
        if t.kind != "library":
            continue
        for lib in sorted(set(linked) & set(needed)):
            if lib in public_needed and linked[lib] != "PUBLIC":
                differences.append(
                    f"{t.name}: links {lib} PRIVATE, but its header needs it ({public_needed[lib]}): link it PUBLIC"
                    f" {where}")
            elif lib not in public_needed and linked[lib] == "PUBLIC":
                differences.append(
                    f"{t.name}: links {lib} PUBLIC, but only its sources include it ({needed[lib]}): link it PRIVATE"
                    f" {where}")
    return differences + order_differences(targets, uses, order)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    differences = check(root)
    for d in differences:
        print(d)
    if differences:
        print(f"check_links: {len(differences)} difference(s) between includes, link lists and the layer order")
        return 1
    print("check_links: every library and program links exactly what it includes, down the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
