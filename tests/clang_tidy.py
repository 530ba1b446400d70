#!/usr/bin/env python3
"""Runs clang-tidy with the root .clang-tidy on the sources and fails on any finding.

The sources are the files of src/ and tools/ in the build's
compile_commands.json but the unit tests (a platform's own files are in its
own build's only); the headers under src/ and tools/ are checked as those
files include them, and a finding in a header is told once.

The unit tests (*_test.cc) are left out unless --with-tests asks for them:
a fault in a test shows as that test's failure, where a fault of the command
may show nowhere, and each test includes GoogleTest, whose templates every
check walks, so that they would take three times as long as the rest. Asked
for, they are held to the same checks but
bugprone-easily-swappable-parameters: a test's helpers take the values of
its table in the table's order (an ellipse's centre, radius, ratio and
angle), and a swap there fails the test itself.

Before the sources, a file with one known fault of each family the
configuration enables must give each its finding, so that a configuration
that enables nothing cannot pass. Where clang-tidy is not installed, the
test says so on a line that starts with "skipped" and exits 77.

  clang_tidy.py SOURCE_DIR BUILD_DIR [--clang-tidy PROGRAM] [--jobs N] [--with-tests]
"""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

CHECKED = ("src/", "tools/")
TEST_FILE = re.compile(r"_test\.cc$")
TEST_CHECKS = "-bugprone-easily-swappable-parameters"
# A finding's first line; notes and the quoted code follow it.
FINDING = re.compile(r"^(/[^:]+):(\d+):(\d+): (warning|error): ")

# One fault for each family .clang-tidy enables, and the check that must
# find it.
KNOWN_FAULTS = """\
#include <string>
#include <utility>
void Take(std::string s);
void UseAfterMove(std::string s) {
  Take(std::move(s));
  Take(s);
}
unsigned long CopiedOnlyToRead(std::string s) { return s.size(); }
bool SameBothSides(int a) { return a == a; }
bool IsEmpty(const std::string& s) { return s.size() == 0; }
"""
KNOWN_CHECKS = ("bugprone-use-after-move", "performance-unnecessary-value-param",
                "misc-redundant-expression", "readability-container-size-empty")


def sources(source_dir, build_dir, with_tests):
    """The files of src/ and tools/ that the build compiles, sorted; the unit
    tests only with_tests."""
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    found = set()
    for entry in entries:
        path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        rel = os.path.relpath(path, source_dir).replace(os.sep, "/")
        if rel.startswith(CHECKED) and (with_tests or not TEST_FILE.search(rel)):
            found.add(rel)
    return sorted(found)


def findings(output):
    """{first line: the whole finding} of clang-tidy's output."""
    found = {}
    current = None
    for line in output.splitlines():
        if FINDING.match(line):
            current = line
            found.setdefault(current, [line])
        elif current is not None and len(found[current]) < 12:
            found[current].append(line)
    return {first: "\n".join(lines) for first, lines in found.items()}


def tidy(program, source_dir, build_dir, rel):
    """(clang-tidy's exit status, its findings, its standard error) for one file."""
    command = [program, "-p", build_dir, "--quiet", "--warnings-as-errors=*",
               "--header-filter=^" + re.escape(os.path.join(source_dir, "")) + "(src|tools)/"]
    if TEST_FILE.search(rel):
        command.append("--checks=" + TEST_CHECKS)
    proc = subprocess.run(command + [os.path.join(source_dir, rel)], cwd=source_dir,
                          capture_output=True, text=True)
    return proc.returncode, findings(proc.stdout), proc.stderr


def known_faults_found(program, source_dir):
    """The checks of KNOWN_CHECKS that find nothing in KNOWN_FAULTS."""
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "known_faults.cc")
        with open(path, "w", encoding="utf-8") as f:
            f.write(KNOWN_FAULTS)
        proc = subprocess.run([program, "--quiet",
                               "--config-file=" + os.path.join(source_dir, ".clang-tidy"), path,
                               "--", "-std=c++17"], capture_output=True, text=True)
    return [check for check in KNOWN_CHECKS if "[%s" % check not in proc.stdout]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("source_dir")
    ap.add_argument("build_dir")
    ap.add_argument("--clang-tidy", default="clang-tidy")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--with-tests", action="store_true")
    opts = ap.parse_args()
    source_dir = os.path.abspath(opts.source_dir)
    build_dir = os.path.abspath(opts.build_dir)
    program = shutil.which(opts.clang_tidy)
    if program is None:
        print("skipped: %s is not installed (scripts/test.sh installs it)" % opts.clang_tidy)
        return 77

    missed = known_faults_found(program, source_dir)
    if missed:
        print("the configuration finds no fault for: " + ", ".join(missed))
        return 1
    files = sources(source_dir, build_dir, opts.with_tests)
    if not files:
        print("no file of %s in %s/compile_commands.json" % (" or ".join(CHECKED), build_dir))
        return 1

    found = {}
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max(1, opts.jobs)) as pool:
        runs = pool.map(lambda rel: (rel, tidy(program, source_dir, build_dir, rel)), files)
        for rel, (status, of_file, stderr) in runs:
            found.update(of_file)
            # A run that failed with no finding to show: a file that did not
            # compile, or clang-tidy itself.
            if status != 0 and not of_file:
                failed.append("%s: clang-tidy exited %d\n%s" % (rel, status, stderr.strip()))
    for first in sorted(found):
        print(found[first].replace(os.path.join(source_dir, ""), ""))
    for failure in failed:
        print(failure)
    print("%d files, %d findings" % (len(files), len(found)))
    return 1 if found or failed else 0


if __name__ == "__main__":
    sys.exit(main())
