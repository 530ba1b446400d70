"""The one-line verdict of a case script, and its exit status.

A case passes when it found no problem: it prints "ok CASE" and exits 0.
Otherwise it prints "FAIL CASE" and each problem on an indented line of its
own, and exits 1, which CTest counts as a failure.
"""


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
