#!/usr/bin/env python3
"""Fails when an include runs up the layers or into the tests.

The command is five layers, each a folder of src/: numeric (the exact
arithmetic) and files (the handles and the file system) at the bottom, each
a floor of its own; exchange (the file format) on both; annotate (what each
record does) on that; driver (the process) on top. A file may include its
own layer and the ones below, never one above or beside.

The programs outside src/ use only the floors they need: the preview
(tools/) reads exchange files and so stops at exchange (its tests, which
make outputs to draw with the command's own annotation, at annotate); the
benchmarks (bench/) and the fuzzer (fuzz/) stop at annotate, but for the
files that run a whole command, named in WHOLE_COMMAND.
Nothing else beside src/ includes the driver.

Production code includes nothing from tests/. A unit test (*_test.cc) may
also include anything under tests/: the shared test support ("support/...")
and the tables the test programs share with it ("numeric_checks/..."); so
may the fuzzer, a test program. Such an include names a folder of tests/
first, and no folder of tests/ is named like a layer, so an include always
says which it means. Nor does src/ hold test programs: no file there but
the driver's main.cc defines main.

The files floor speaks of files, folders and handles only: no file of
src/files, its tests included, says what the command makes of them
(FLOOR_WORDS: the exchange file, the work file, the output, a run and its
guard, the journal, the drawing and what is drawn in it). Before the tree
is checked, each of those words is planted in a text and must be found
there, so that a pattern that finds nothing cannot pass.

  check_layers.py SRC_DIR [TESTS_DIR]

TESTS_DIR defaults to the tests folder beside SRC_DIR; tools/, bench/ and
fuzz/ are found beside SRC_DIR.
"""
import os
import re
import sys

# Each layer and what it may include.
BELOW = {
    "numeric": {"numeric"},
    "files": {"files"},
    "exchange": {"numeric", "files", "exchange"},
    "annotate": {"numeric", "files", "exchange", "annotate"},
    "driver": {"numeric", "files", "exchange", "annotate", "driver"},
}
LAYERS = list(BELOW)
# The programs beside src/, the layers each may include, and whether its
# files may include from tests/ as a test program.
PROGRAMS = {
    "tools": (BELOW["exchange"], False),
    "bench": (BELOW["annotate"], False),
    "fuzz": (BELOW["annotate"], True),
}
# Files of those programs that run a whole command, and so may include the
# driver.
WHOLE_COMMAND = {
    "fuzz/ellfoci_fuzzer.cc",  # the in-memory run, with options set by the driver's opt
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
MAIN = re.compile(r'^\s*int\s+main\s*\(', re.M)
PROCESS_MAIN = ("driver", "main.cc")
# The command's own words, which the files floor never says, each with a
# text that plants it for the self-test.
FLOOR_WORDS = [
    (r"exchange", "// Opens the exchange file."),
    (r"work[ _-]?files?", "// The work file is made afresh."),
    (r"outputs?", "std::string output;"),
    (r"(?<![A-Za-z])runs?(?![A-Za-z])|running", "// Another run holds it."),
    (r"guards?", "bool TakeGuard();"),
    (r"journals?", 'const char* kJournal = "x";'),
    (r"drawings?", "// the drawing stays"),
    (r"JWC_", 'fs.Remove("JWC_TEMP.$$$", &why);'),
    (r"ellipses?|(?<![a-z])foc(i|us)(?![a-z])", "// one focus of an ellipse"),
    (r"annotat", "// as annotated"),
    (r"(?<![A-Za-z])(the|this) command", "// what the command writes"),
    (r"(?<![A-Za-z])(host|cad)(?![A-Za-z])", "// the host starts it"),
]
FLOOR_PATTERN = re.compile("|".join("(?:%s)" % w for w, _ in FLOOR_WORDS), re.I)


def test_folders(tests):
    return {d for d in os.listdir(tests) if os.path.isdir(os.path.join(tests, d))}


def sources(folder):
    """The C++ files under folder, as paths relative to it."""
    for top, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            if name.endswith((".h", ".cc")):
                yield os.path.relpath(os.path.join(top, name), folder).replace(os.sep, "/")


def check_file(path, shown, allowed, own_top, may_include_tests, tests, from_tests, found):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for target in INCLUDE.findall(text):
        top = target.split("/")[0] if "/" in target else None
        if top is None or top in allowed or top == own_top:
            continue
        if may_include_tests and top in from_tests:
            if not os.path.isfile(os.path.join(tests, target)):
                found.append('%s includes "%s", which tests/ does not hold' % (shown, target))
            continue
        found.append('%s includes "%s"' % (shown, target))
    return text


def floor_words(shown, text):
    """Where text, the file `shown` of the files floor, says the command's words."""
    found = []
    for number, line in enumerate(text.splitlines(), 1):
        m = FLOOR_PATTERN.search(line)
        if m:
            found.append('%s:%d says "%s": the files floor speaks of files only'
                         % (shown, number, m.group(0)))
    return found


def floor_words_self_test():
    """The words FLOOR_WORDS plants that the check would miss; none once it works."""
    missed = []
    for word, planted in FLOOR_WORDS:
        text = "// A file of the floor.\n%s\n" % planted
        if not floor_words("planted.cc", text):
            missed.append("the check of the files floor's words misses %r in %r" % (word, planted))
    if floor_words("plain.cc", "// Opens a file; namespace ellfoci; a folder's handle.\n"):
        missed.append("the check of the files floor's words refuses a plain text")
    return missed


def violations(src, tests):
    found = []
    from_tests = test_folders(tests)
    for name in sorted(from_tests & set(LAYERS)):
        found.append("tests/%s has a layer's name" % name)
    for layer in LAYERS:
        folder = os.path.join(src, layer)
        for name in sources(folder):
            is_test = name.endswith("_test.cc")
            text = check_file(os.path.join(folder, name), "%s/%s" % (layer, name), BELOW[layer],
                              None, is_test, tests, from_tests, found)
            if MAIN.search(text) and (layer, name) != PROCESS_MAIN:
                found.append("%s/%s defines main: a program of its own" % (layer, name))
            if layer == "files":
                found.extend(floor_words("%s/%s" % (layer, name), text))
    root = os.path.join(src, os.pardir)
    for program, (allowed, is_test_program) in PROGRAMS.items():
        folder = os.path.join(root, program)
        if not os.path.isdir(folder):
            continue
        for name in sources(folder):
            shown = "%s/%s" % (program, name)
            is_test = name.endswith("_test.cc")
            may = allowed | BELOW["annotate"] if is_test else allowed
            if shown in WHOLE_COMMAND:
                may = may | {"driver"}
            # A program's own files include each other by their folder
            # ("preview/...") or by name alone.
            own = name.split("/")[0] if "/" in name else None
            check_file(os.path.join(folder, name), shown, may, own,
                       is_test_program or is_test, tests, from_tests, found)
    return found


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip().splitlines()[-4].strip())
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
    missed = floor_words_self_test()
    if missed:
        for m in missed:
            print("FAIL:", m)
        return 1
    found = violations(src, tests)
    for v in found:
        print("FAIL:", v)
    if not found:
        print("ok: every include stays in its layer or goes below it, the programs beside "
              "src/ use only the floors they need, only tests include from tests/, and the "
              "files floor says none of the command's words")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
