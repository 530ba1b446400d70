#!/usr/bin/env python3
"""Fails when an include in src/ runs up the layers or into the tests.

The command is four layers, each a folder: numeric (the exact arithmetic)
at the bottom, exchange (the file format) on it, annotate (what each record
does) on that, driver (the process) on top. A file may include its own
layer and the ones below, never one above: numeric includes only numeric,
exchange only numeric and exchange, annotate those and annotate.

Production code includes nothing from tests/. A unit test (src/*/*_test.cc)
may also include anything under tests/: the shared test support
("support/...") and the tables the test programs share with it
("numeric_checks/..."). Such an include names a folder of tests/ first, and
no folder of tests/ is named like a layer, so an include always says which
it means. Nor does src/ hold test programs: no file there but the driver's
main.cc defines main.

  check_layers.py SRC_DIR [TESTS_DIR]

TESTS_DIR defaults to the tests folder beside SRC_DIR.
"""
import os
import re
import sys

LAYERS = ["numeric", "exchange", "annotate", "driver"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
MAIN = re.compile(r'^\s*int\s+main\s*\(', re.M)
PROCESS_MAIN = ("driver", "main.cc")


def test_folders(tests):
    return {d for d in os.listdir(tests) if os.path.isdir(os.path.join(tests, d))}


def violations(src, tests):
    found = []
    from_tests = test_folders(tests)
    for name in sorted(from_tests & set(LAYERS)):
        found.append("tests/%s has a layer's name" % name)
    for layer in LAYERS:
        allowed = set(LAYERS[: LAYERS.index(layer) + 1])
        folder = os.path.join(src, layer)
        for name in sorted(os.listdir(folder)):
            if not name.endswith((".h", ".cc")):
                continue
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                text = f.read()
            is_test = name.endswith("_test.cc")
            if MAIN.search(text) and (layer, name) != PROCESS_MAIN:
                found.append("%s/%s defines main: a program of its own" % (layer, name))
            for target in INCLUDE.findall(text):
                top = target.split("/")[0] if "/" in target else None
                if top in allowed:
                    continue
                if is_test and top in from_tests:
                    if not os.path.isfile(os.path.join(tests, target)):
                        found.append("%s/%s includes \"%s\", which tests/ does not hold"
                                     % (layer, name, target))
                    continue
                found.append("%s/%s includes \"%s\"" % (layer, name, target))
    return found


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip().splitlines()[-3].strip())
        return 2
    src = sys.argv[1]
    tests = sys.argv[2] if len(sys.argv) == 3 else os.path.join(src, os.pardir, "tests")
    missing = [l for l in LAYERS if not os.path.isdir(os.path.join(src, l))]
    if missing:
        print("FAIL: no layer folder", ", ".join(missing))
        return 1
    if not os.path.isdir(tests):
        print("FAIL: no tests folder", tests)
        return 1
    found = violations(src, tests)
    for v in found:
        print("FAIL:", v)
    if not found:
        print("ok: every include stays in its layer or goes below it, and only unit tests "
              "include from tests/")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
