"""The command line of a case script, its one-line verdict and its exit
status.

A case passes when it found no problem: it prints "ok CASE" and exits 0.
Otherwise it prints "FAIL CASE" and each problem on an indented line of its
own, and exits 1, which CTest counts as a failure.
"""

import argparse


def read_options(cases, seed=None):
    """The options of a case script that runs one of cases (a dict keyed by
    name): --binary, --emulator, the case's name, and --seed when a default
    seed is given. With --list it prints the names and returns None."""
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary")
    ap.add_argument("--emulator", default="")
    if seed is not None:
        ap.add_argument("--seed", type=int, default=seed)
    ap.add_argument("--list", action="store_true")
    ap.add_argument("case", nargs="?")
    opts = ap.parse_args()
    if opts.list:
        print("\n".join(cases))
        return None
    if opts.case not in cases or not opts.binary:
        ap.error("needs --binary and one of: " + ", ".join(cases))
    return opts


def report(case, problems):
    """Prints the verdict on case from its list of problems (strings; a
    problem may span lines) and returns the exit status: 0 when the list is
    empty, 1 otherwise."""
    if problems:
        print("FAIL", case)
        for problem in problems:
            print(" ", problem)
        return 1
    print("ok", case)
    return 0
