#!/usr/bin/env python3
"""Lists the tests of the last CTest run that skipped, each with its reason.

A test script skips by exiting 77 after a line that starts with "skipped":
a golden case that needs the Linux file system, run under Wine; a
reliability check that needs root or the Linux build. A unit test skips
through GoogleTest's GTEST_SKIP, whose message follows the line that ends
with ": Skipped". CTest only says that they did not run; this reads the
reasons from the run's log. tests/suite_summary.py reads them with
reason() from each test's output in CTest's JUnit results.

  skipped_tests.py BUILD_DIR
"""
import os
import re
import sys


def reason(output):
    """Why a test's output says it skipped, or None when it says nothing."""
    lines = output.splitlines()
    for i, line in enumerate(lines):
        if line.startswith("skipped"):
            return line.split(":", 1)[1].strip() if ":" in line else line
        if line.endswith(": Skipped"):
            said = [text.strip() for text in lines[i + 1:i + 2] if text.strip()]
            return said[0] if said and not said[0].startswith("[") else "(no reason given)"
    return None


def outputs(log):
    """[(test, its output)] of a LastTest.log, in the order the log holds them."""
    found = []
    test = None
    lines = []
    for line in log.splitlines():
        m = re.match(r"\d+/\d+ Test: (\S+)$", line)
        if m:
            test, lines = m.group(1), []
        elif test is not None and line == "<end of output>":
            found.append((test, "\n".join(lines)))
            test = None
        elif test is not None:
            lines.append(line)
    return found


def skipped(log):
    """[(test, reason)] of the tests of a LastTest.log whose output says they
    skipped, in the order the log holds them."""
    found = []
    for test, output in outputs(log):
        why = reason(output)
        if why is not None:
            found.append((test, why))
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1].strip())
        return 2
    path = os.path.join(sys.argv[1], "Testing", "Temporary", "LastTest.log")
    with open(path, encoding="utf-8", errors="replace") as f:
        found = skipped(f.read())
    for test, why in found:
        print("  %s: %s" % (test, why))
    if not found:
        print("  none")
    return 0


if __name__ == "__main__":
    sys.exit(main())
