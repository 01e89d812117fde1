#!/usr/bin/env python3
"""The link-list checker (scripts/check_links.py) on small trees made for
each kind of difference, and on trees that use a library against the
project's layer order: python3 test_check_links.py <check_links.py>"""

import importlib.util
import os
import sys
import tempfile
import textwrap
import unittest

spec = importlib.util.spec_from_file_location("check_links", sys.argv.pop(1))
check_links = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_links)

# A tree of three libraries and a program: lo, mid over lo, a folder with two
# libraries, and the program over mid. Each case changes one file of it.
# Its layers: mid over pair over lo.
BASE_ORDER = [("top", ["mid"], False), ("middle", ["pair"], False), ("bottom", ["lo"], False)]
BASE_TREE = {
    "CMakeLists.txt": "add_subdirectory(lo)\nadd_subdirectory(mid)\nadd_subdirectory(pair)\n",
    "lo/CMakeLists.txt": "add_library(lo STATIC lo.cpp)\ntarget_link_libraries(lo PUBLIC Qt6::Core)\n",
    "lo/lo.h": "#pragma once\n#include <QString>\n",
    "lo/lo.cpp": '#include "lo/lo.h"\n',
    "lo/loSettings.h.in": "#pragma once\n",
    "mid/CMakeLists.txt": textwrap.dedent("""\
        # mid: over lo
        add_library(mid STATIC mid.cpp)
        target_link_libraries(mid
          PUBLIC lo Qt6::Widgets  # its header needs lo
          PRIVATE pair_a)
        add_executable(prog main.cpp)
        target_link_libraries(prog PRIVATE mid)
        """),
    "mid/mid.h": '#pragma once\n#include "lo/lo.h"\n',
    "mid/mid.cpp": '#include "mid/mid.h"\n#include "pair/a.h"\n#include "lo/loSettings.h"\n',
    "mid/main.cpp": '#include "mid/mid.h"\n',
    "pair/CMakeLists.txt": textwrap.dedent("""\
        add_library(pair_a STATIC a.cpp shared.h)
        target_link_libraries(pair_a PRIVATE pair_b)
        add_library(pair_b STATIC b.cpp)
        """),
    "pair/a.h": "#pragma once\n",
    "pair/a.cpp": '#include "pair/a.h"\n#include "pair/b.h"\n#include "pair/shared.h"\n',
    "pair/b.h": "#pragma once\n",
    "pair/b.cpp": '#include "pair/b.h"\n#include "pair/loose.h"\n',
    "pair/shared.h": "#pragma once\n",
    "pair/loose.h": "#pragma once\n",
    # Tests are left out of the check.
    "tests/CMakeLists.txt": "add_executable(test_mid t.cpp)\n",
    "tests/t.cpp": '#include "mid/mid.h"\n',
}


def differences(changes, tree=BASE_TREE, order=BASE_ORDER):
    with tempfile.TemporaryDirectory() as root:
        for path, text in {**tree, **changes}.items():
            if text is None:
                continue
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        # Without the CMakeLists.txt each line ends with.
        return [d.rsplit(" (", 1)[0] if d.endswith("CMakeLists.txt)") else d
                for d in check_links.check(root, order)]


class CheckLinks(unittest.TestCase):
    def test_each_kind_of_difference_names_the_target_and_the_library(self):
        self.assertEqual(differences({}), [])
        cases = [
            ("an include without its link",
             {"mid/main.cpp": '#include "mid/mid.h"\n#include "lo/lo.h"\n'},
             ["prog: missing link lo (PRIVATE): mid/main.cpp includes lo/lo.h"]),
            ("a link without an include",
             {"mid/mid.cpp": '#include "mid/mid.h"\n#include "lo/loSettings.h"\n'},
             ["mid: extra link pair_a: no file of mid includes a header of it"]),
            ("a header that needs a library linked PRIVATE",
             {"mid/mid.h": '#pragma once\n#include "lo/lo.h"\n#include "pair/a.h"\n'},
             ["mid: links pair_a PRIVATE, but its header needs it (mid/mid.h includes pair/a.h): link it PUBLIC"]),
            ("a library linked PUBLIC that only sources include",
             {"mid/mid.h": "#pragma once\n", "mid/mid.cpp": '#include "mid/mid.h"\n#include "pair/a.h"\n'
                                                             '#include "lo/lo.h"\n'},
             ["mid: links lo PUBLIC, but only its sources include it (mid/mid.cpp includes lo/lo.h):"
              " link it PRIVATE"]),
            ("a header of one library of a folder that another one includes",
             {"pair/b.cpp": '#include "pair/b.h"\n#include "pair/shared.h"\n'},
             ["pair_b: missing link pair_a (PRIVATE): pair/b.cpp includes pair/shared.h",
              "a circle of uses: pair_a -> pair_b -> pair_a"]),
            ("a header another folder cannot tell the library of",
             {"mid/main.cpp": '#include "mid/mid.h"\n#include "pair/loose.h"\n'},
             ["prog: mid/main.cpp includes pair/loose.h, whose folder holds several libraries and none of them"
              " names it in its sources"]),
        ]
        for name, changes, expected in cases:
            with self.subTest(name):
                self.assertEqual(differences(changes), expected)


def library(folder, name, uses=()):
    """A library of one source file in folder: its header, and its source
    including the header of each library of uses ((folder, name) pairs),
    which its CMakeLists.txt links."""
    stem = folder.replace("/", "_")
    links = f"target_link_libraries({name} PRIVATE {' '.join(n for _, n in uses)})\n" if uses else ""
    source = "".join(f'#include "{f}/{f.replace("/", "_")}.h"\n' for f, _ in uses)
    return {
        f"{folder}/CMakeLists.txt": f"add_library({name} STATIC {stem}.cpp)\n{links}",
        f"{folder}/{stem}.h": "#pragma once\n",
        f"{folder}/{stem}.cpp": f'#include "{folder}/{stem}.h"\n{source}',
    }


# A tree in the project's own folders, checked against the project's layer
# order: the request client's data over the platform's data, two request
# domains of one row, two report stages and two platform libraries of the
# row whose libraries may use one another.
PLATFORM_DATA = ("platform/data", "om_platform_data")
PLATFORM_GRID = ("platform/grid", "om_platform_grid")
REQUEST_DATA = ("request/data", "om_request_data")
REQUEST_NOTES = ("request/notes", "om_request_notes")
REQUEST_PREFS = ("request/prefs", "om_request_prefs")
REPORT_MODEL = ("platform/report/model", "om_report_model")
REPORT_LAYOUT = ("platform/report/layout", "om_report_layout")
LAYERED_TREE = {
    **library(*PLATFORM_DATA),
    **library(*PLATFORM_GRID, uses=[PLATFORM_DATA]),
    **library(*REQUEST_DATA, uses=[PLATFORM_DATA]),
    **library(*REQUEST_NOTES, uses=[REQUEST_DATA]),
    **library(*REQUEST_PREFS, uses=[REQUEST_DATA, PLATFORM_GRID]),
    **library(*REPORT_MODEL),
    **library(*REPORT_LAYOUT, uses=[REPORT_MODEL, PLATFORM_DATA]),
}


class LayerOrder(unittest.TestCase):
    def layered(self, changes):
        return differences(changes, LAYERED_TREE, check_links.LAYER_ORDER)

    def test_uses_down_the_layers_pass_and_each_use_up_or_sideways_fails_naming_the_include(self):
        self.assertEqual(self.layered({}), [])
        cases = [
            ("a platform library over the request client's data",
             library(*PLATFORM_DATA, uses=[REQUEST_DATA]),
             ["om_platform_data (platform/data, platform) uses om_request_data (request/data, request client), which"
              " stands above it: platform/data/platform_data.cpp includes request/data/request_data.h"]),
            ("a platform library linking the request client's data without including it",
             {"platform/data/CMakeLists.txt": "add_library(om_platform_data STATIC platform_data.cpp)\n"
                                              "target_link_libraries(om_platform_data PRIVATE om_request_data)\n"},
             ["om_platform_data: extra link om_request_data: no file of om_platform_data includes a header of it",
              "om_platform_data (platform/data, platform) uses om_request_data (request/data, request client), which"
              " stands above it: links it"]),
            ("an earlier report stage over a later one",
             library(*REPORT_MODEL, uses=[REPORT_LAYOUT]),
             ["om_report_model (platform/report/model, platform) uses om_report_layout (platform/report/layout,"
              " platform), which stands above it: platform/report/model/platform_report_model.cpp includes"
              " platform/report/layout/platform_report_layout.h"]),
            ("the platform's data over the report engine",
             library(*PLATFORM_DATA, uses=[REPORT_MODEL]),
             ["om_platform_data (platform/data, platform) uses om_report_model (platform/report/model, platform),"
              " which stands above it: platform/data/platform_data.cpp includes"
              " platform/report/model/platform_report_model.h"]),
            ("a request domain over another of its row",
             library(*REQUEST_NOTES, uses=[REQUEST_DATA, REQUEST_PREFS]),
             ["om_request_notes (request/notes) uses om_request_prefs (request/prefs), which stands beside it in"
              " the request client: request/notes/request_notes.cpp includes request/prefs/request_prefs.h"]),
            ("a folder the order does not place",
             library("tools/report", "om_tools_report", uses=[PLATFORM_DATA]),
             ["om_tools_report: its folder tools/report has no place in the layer order"]),
        ]
        for name, changes, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.layered(changes), expected)

    def test_libraries_of_a_row_of_peers_use_one_another_but_not_in_a_circle(self):
        self.assertEqual(self.layered(library(*PLATFORM_DATA, uses=[PLATFORM_GRID])),
                         ["a circle of uses: om_platform_data -> om_platform_grid -> om_platform_data"])


if __name__ == "__main__":
    unittest.main()
