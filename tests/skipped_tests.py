#!/usr/bin/env python3
"""Lists the tests of the last CTest run that skipped, each with its reason.

A test skips by exiting 77 after a line that starts with "skipped": a golden
case that needs the Linux file system, run under Wine; a reliability check
that needs root or the Linux build. CTest only says that they did not run;
this reads the reasons from the run's log.

  skipped_tests.py BUILD_DIR
"""
import os
import re
import sys


def skipped(log):
    """[(test, reason)] in the order the log holds them."""
    found = []
    test = None
    for line in log.splitlines():
        m = re.match(r"\d+/\d+ Test: (\S+)$", line)
        if m:
            test = m.group(1)
        elif test is not None and line.startswith("skipped"):
            found.append((test, line.split(":", 1)[1].strip() if ":" in line else line))
            test = None
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1].strip())
        return 2
    path = os.path.join(sys.argv[1], "Testing", "Temporary", "LastTest.log")
    with open(path, encoding="utf-8", errors="replace") as f:
        found = skipped(f.read())
    for test, reason in found:
        print("  %s: %s" % (test, reason))
    if not found:
        print("  none")
    return 0


if __name__ == "__main__":
    sys.exit(main())
