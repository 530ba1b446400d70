#!/usr/bin/env python3
"""Checks the summary that scripts/test.sh ends with (tests/suite_summary.py)
on the results of a real CTest run of a small project made for it.

The project's tests pass, fail, time out, skip by exit status 77 after a
"skipped:" line, skip by GoogleTest's message, are disabled, and name a
program that does not exist. Its results in CTest's JUnit form must count
as CTest counts them, each skip with its reason; then suites that failed
with no failed test (a build, a CTest that stopped), stages that are not a
CTest run, and the summary's totals and exit status.

  check_suite_summary.py CMAKE CTEST
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SUMMARY = os.path.join(HERE, "suite_summary.py")

PROJECT = r"""cmake_minimum_required(VERSION 3.25)
project(fixture NONE)
enable_testing()
add_test(NAME passes COMMAND sh -c "echo fine")
add_test(NAME fails COMMAND sh -c "echo broken; exit 1")
add_test(NAME skips_by_status COMMAND sh -c "echo 'skipped: needs a second program'; exit 77")
set_tests_properties(skips_by_status PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME skips_by_message
  COMMAND sh -c "printf 'a_test.cc:5: Skipped\\nroot writes read-only files\\n[  SKIPPED ] T.U\\n'")
set_tests_properties(skips_by_message PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
add_test(NAME disabled COMMAND sh -c "exit 1")
set_tests_properties(disabled PROPERTIES DISABLED ON)
add_test(NAME times_out COMMAND sh -c "sleep 30")
set_tests_properties(times_out PROPERTIES TIMEOUT 1)
add_test(NAME names_no_program COMMAND no-such-program-of-the-fixture)
"""

# (suite, status, JUnit results: "all", "passes" or None, note, its summary lines)
CASES = [
    ("fixture", 8, "all", "", [
        "fixture: 1 passed, 3 failed, 3 skipped",
        "  skipped skips_by_status: needs a second program",
        "  skipped skips_by_message: root writes read-only files",
        "  skipped disabled: disabled"]),
    ("ctest_stopped", 8, "passes", "", ["ctest_stopped: 1 passed, 1 failed, 0 skipped (exited 8)"]),
    ("build_failed", 2, "missing", "build failed",
     ["build_failed: 0 passed, 1 failed, 0 skipped (build failed)"]),
    ("never_ran", 0, "missing", "", [
        "never_ran: 0 passed, 1 failed, 0 skipped (no results: the tests did not run)"]),
    ("fuzz", 0, None, "executions: 10", ["fuzz: 1 passed, 0 failed, 0 skipped (executions: 10)"]),
    ("fuzz_found", 1, None, "", ["fuzz_found: 0 passed, 1 failed, 0 skipped (exited 1)"]),
    ("clean", 0, "passes", "", ["clean: 1 passed, 0 failed, 0 skipped"]),
]


def summary_of(scratch, name, cases, results):
    """(exit status, lines) of the summary of the given cases."""
    record = os.path.join(scratch, name + ".jsonl")
    open(record, "w").close()
    for suite, status, junit, note, _ in cases:
        command = [sys.executable, SUMMARY, "add", record, suite, str(status), "--note", note]
        if junit is not None:
            command += ["--junit", results[junit]]
        subprocess.run(command, check=True)
    proc = subprocess.run([sys.executable, SUMMARY, "print", record], capture_output=True,
                          text=True)
    return proc.returncode, proc.stdout.splitlines()


def main():
    cmake, ctest = sys.argv[1:3]
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, "fixture")
        build = os.path.join(source, "build")
        os.makedirs(source)
        with open(os.path.join(source, "CMakeLists.txt"), "w") as f:
            f.write(PROJECT)
        subprocess.run([cmake, "-S", source, "-B", build], check=True, capture_output=True)
        results = {"missing": os.path.join(scratch, "missing.xml")}
        for name, only in (("all", []), ("passes", ["-R", "^passes$"])):
            results[name] = os.path.join(scratch, name + ".xml")
            subprocess.run([ctest, "--output-junit", results[name]] + only, cwd=build,
                           capture_output=True)

        status, lines = summary_of(scratch, "every", CASES, results)
        expected = ["== summary"] + [line for case in CASES for line in case[4]] + [
            "total: 4 passed, 7 failed, 3 skipped"]
        if status != 1 or lines != expected:
            problems.append("every case: status %d, summary\n  %s\nexpected\n  %s" %
                            (status, "\n  ".join(lines), "\n  ".join(expected)))

        passing = [case for case in CASES if case[0] in ("fuzz", "clean")]
        status, lines = summary_of(scratch, "passing", passing, results)
        if status != 0 or lines[-1] != "total: 2 passed, 0 failed, 0 skipped":
            problems.append("suites that passed: status %d, %r" % (status, lines))

        status, lines = summary_of(scratch, "none", [], results)
        if status != 1 or "no suite ran" not in lines:
            problems.append("no suite: status %d, %r" % (status, lines))
    for p in problems:
        print(p)
    if not problems:
        print("ok: each suite counted as CTest counts it, each skip with its reason, and a "
              "failed suite fails the summary")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
