#!/usr/bin/env python3
"""The link-list checker (scripts/check_links.py) on small trees made for
each kind of difference: python3 test_check_links.py <check_links.py>"""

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


def differences(changes):
    with tempfile.TemporaryDirectory() as root:
        for path, text in {**BASE_TREE, **changes}.items():
            if text is None:
                continue
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        # Without the CMakeLists.txt each line ends with.
        return [d.rsplit(" (", 1)[0] if d.endswith("CMakeLists.txt)") else d for d in check_links.check(root)]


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
             ["pair_b: missing link pair_a (PRIVATE): pair/b.cpp includes pair/shared.h"]),
            ("a header another folder cannot tell the library of",
             {"mid/main.cpp": '#include "mid/mid.h"\n#include "pair/loose.h"\n'},
             ["prog: mid/main.cpp includes pair/loose.h, whose folder holds several libraries and none of them"
              " names it in its sources"]),
        ]
        for name, changes, expected in cases:
            with self.subTest(name):
                self.assertEqual(differences(changes), expected)


if __name__ == "__main__":
    unittest.main()
