#!/usr/bin/env python3
"""Keeps how each suite of a test run ended, and prints the summary.

scripts/test.sh and scripts/test-reliability.sh (through scripts/suites.sh)
add one record per suite to a file as each suite ends, and print the
summary at the end: for each suite the tests passed, failed and skipped,
each skipped test with the reason it gave, and the totals. A CTest suite's
numbers are CTest's own, from the JUnit results of its run (ctest
--output-junit); a stage that is not a CTest run (the fuzz session) counts
as one test, passed when it exited 0. A suite whose tests all passed but
that failed all the same (its build, or CTest itself) counts one failure,
as does one with no results, so that the totals show a failed run as one.

  suite_summary.py add FILE NAME STATUS [--junit RESULTS.xml] [--note TEXT]
  suite_summary.py print FILE     exits 1 when a suite failed
"""
import argparse
import json
import os
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import skipped_tests  # noqa: E402


def skip_reason(case):
    """Why a <testcase> of CTest's JUnit results did not run, or None when
    CTest counts it as failed."""
    if case.get("status") == "disabled":
        return "disabled"
    skip = case.find("skipped")
    # A test that skipped itself: by its exit status or by a line of its
    # output. A test CTest could not start is "notrun" too, and failed.
    if case.get("status") != "notrun" or skip is None or \
            not skip.get("message", "").startswith("SKIP_"):
        return None
    return skipped_tests.reason(case.findtext("system-out") or "") or "(no reason given)"


def counts(junit):
    """{"passed", "failed", "skipped": [[test, reason]]} of CTest's JUnit results."""
    passed = failed = 0
    skipped = []
    for case in ElementTree.parse(junit).getroot().iter("testcase"):
        why = skip_reason(case)
        if case.get("status") == "run":
            passed += 1
        elif why is not None:
            skipped.append([case.get("name"), why])
        else:
            failed += 1
    return {"passed": passed, "failed": failed, "skipped": skipped}


def record(name, status, junit, note):
    """The record of one suite that ended with status."""
    entry = {"name": name, "status": status, "note": note}
    if junit is None:
        entry.update(passed=1 if status == 0 else 0, failed=0 if status == 0 else 1, skipped=[])
    elif os.path.exists(junit):
        entry.update(counts(junit))
    else:
        # No results is no pass, whatever the status.
        entry.update(passed=0, failed=1, skipped=[],
                     note=note or "no results: the tests did not run")
    # Failed, and no test of it says why: the suite counts as one failure
    # and tells how it ended.
    if status != 0 and (entry["failed"] == 0 or junit is None):
        entry["failed"] = max(entry["failed"], 1)
        entry["note"] = entry["note"] or "exited %d" % status
    return entry


def summary(entries):
    """The summary's lines, and whether every suite passed."""
    out = []
    total = {"passed": 0, "failed": 0, "skipped": 0}
    for e in entries:
        line = "%s: %d passed, %d failed, %d skipped" % (e["name"], e["passed"], e["failed"],
                                                        len(e["skipped"]))
        out.append(line + (" (%s)" % e["note"] if e["note"] else ""))
        out += ["  skipped %s: %s" % (test, why) for test, why in e["skipped"]]
        total["passed"] += e["passed"]
        total["failed"] += e["failed"]
        total["skipped"] += len(e["skipped"])
    ok = bool(entries) and total["failed"] == 0
    if not entries:
        out.append("no suite ran")
    out.append("total: %(passed)d passed, %(failed)d failed, %(skipped)d skipped" % total)
    return out, ok


def main():
    ap = argparse.ArgumentParser()
    sub = ap.add_subparsers(dest="command", required=True)
    add = sub.add_parser("add")
    add.add_argument("file")
    add.add_argument("name")
    add.add_argument("status", type=int)
    add.add_argument("--junit")
    add.add_argument("--note", default="")
    show = sub.add_parser("print")
    show.add_argument("file")
    opts = ap.parse_args()
    if opts.command == "add":
        with open(opts.file, "a", encoding="utf-8") as f:
            f.write(json.dumps(record(opts.name, opts.status, opts.junit, opts.note)) + "\n")
        return 0
    with open(opts.file, encoding="utf-8") as f:
        entries = [json.loads(line) for line in f if line.strip()]
    lines, ok = summary(entries)
    print("== summary")
    for line in lines:
        print(line)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
