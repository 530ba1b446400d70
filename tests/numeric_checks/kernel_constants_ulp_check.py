#!/usr/bin/env python3
"""Shows that the sine and cosine check catches a constant one unit off.

Changes each floating constant of src/numeric/sine_cosine.cc by one unit in
the last place, up (towards +infinity) and down, one change at a time;
rebuilds; runs the check; and reports which changes it caught. The check is
what the suite runs on the sine and cosine: the CTest sine_cosine_against_mpfr
with its own arguments (read from CTest, plus --first-failure so that a
caught change ends early) and the unit tests SineCosine.*. The source file is
put back as it was whatever happens (a failed build, an error, Ctrl-C), and
the build folder rebuilt from it.

Not part of the suite: it rebuilds and runs the check some 150 times, for
about twenty minutes. It builds in a folder of its own, natively, and needs
MPFR (Debian's libmpfr-dev).

  python3 tests/numeric_checks/kernel_constants_ulp_check.py [--build-dir DIR] [--only TEXT]
      [--margins K]

--only keeps the constants whose name contains TEXT ("kCosineTerms", "line 397").
DIR defaults to build/kernel-ulp-check. --margins changes the terms of the
series by K rounding margins instead (below).

Some changes cannot alter any correctly rounded result: the sine and cosine
give the same correct doubles either way, so no check can catch them, and
the report lists them as not caught. They are:
  - terms of a series whose last unit moves the series' result by less than
    the rounding test's margin (2^-96 of the result), even at pi/4 where
    they weigh most: the double-double estimate still rounds only what it
    rounds correctly and leaves the rest to the fixed-point path. The
    column after a term's name says what share of the margin the change
    takes. These are the low halves, the last terms (1/15! and 1/17! of
    the sine, 1/16! of the cosine) and the tails;
  - the last parts of pi/2, kHalfPi.lo and kC4: a unit of either moves the
    reduced angle by less than the room the reduction's error bound leaves
    (kHalfPi.lo: 2^-106 of the angle, against a bound of 2^-100 of it;
    kC4: k 2^-156, where the bound allows 2^-52 of k kC4 for rounding that
    product, twice what the rounding takes, and k 2^-158 for the parts of
    pi/2 beyond kC4, four times what they leave out);
  - the splitter 2^27 + 1: one unit either way still splits every double
    into halves of at most 26 bits, so Dekker's products stay exact and
    every result is the same, bit for bit;
  - the error bounds (2^-96, 2^-67, 2^-52, 2^-100, 2^-158, and the half
    units of the rounding test), which hold with far more than a unit to
    spare;
  - the first estimate's series (kS3 to kS7, kC4t, kC6t) and the halves
    that make -t^2/2: a unit of any moves that estimate by at most 2^-68
    of its result, for which its bound of 2^-67 still leaves room, so it
    rounds only what it rounds correctly;
  - choices between two ways that both give the correct result: the bound
    of the moderate reduction (1.6e6), the rounding of the quadrant count
    (2/pi, and the half added before floor), the smallest argument that
    takes the series (2^-27);
  - starting values that are always overwritten, the zero low halves the
    tails start with, and the zero that the fixed-point rounding returns
    for a fraction that is never zero.

With --margins K the run changes the terms of the series instead, and by
more than a unit where a unit is too little to matter: each term whose unit
moves the series at pi/4 by less than K margins (the low halves, the last
terms and the tails, some of them by far more than the term itself) is
moved, up and down, by what moves the series there by K margins. A change
by one margin is the least that could alter a result, and in practice
alters none: the result it carries over a half-way point lands within one
margin of it, where the rounding test turns it away. K margins carry a
result that lies within K - 1 margins of a half-way point, on the side the
change moves away from, over it and past the margin, so the check catches
the change where its hard cases hold such a result for each series and
each side, near enough to pi/4 that the term keeps its weight (a term of
high power weighs less below pi/4). sine_cosine_cases.h holds them for
K = 4, the default, within 4e-4 of pi/4, where every term keeps 98% of its
weight: the nearest to a half-way point that the search found among the
1.3e13 doubles there need up to 3.2 margins (the sine series, below the
point), so a smaller K would take a longer search. The run makes 64
changes in some two minutes, a change the check misses ten seconds or so.
"""
import argparse
import math
import os
import re
import shlex
import signal
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SOURCE = os.path.join(ROOT, "src", "numeric", "sine_cosine.cc")
TARGETS = ["sine_cosine_mpfr_check", "ellfoci_tests"]
CTEST_NAME = "sine_cosine_against_mpfr"
UNIT_FILTER = "SineCosine.*"

LITERAL = re.compile(
    r"(?<![\w.])(0[xX](?:[0-9a-fA-F]+\.?[0-9a-fA-F]*|\.[0-9a-fA-F]+)[pP][+-]?\d+"
    r"|(?:\d+\.\d*|\.\d+)(?:[eE][+-]?\d+)?|\d+[eE][+-]?\d+)(?![\w.])")
DECLARATION = re.compile(r"const\s+(DD|double)\s+(k\w+)(\[\d+\])?\s*=\s*")


def blank_comments(text):
    """text with its comments blanked out, each character's offset kept."""
    out = list(text)
    for m in re.finditer(r"//[^\n]*|/\*.*?\*/", text, re.S):
        for i in range(m.start(), m.end()):
            if out[i] != "\n":
                out[i] = " "
    return "".join(out)


def value_of(literal):
    return float.fromhex(literal) if "x" in literal.lower() else float(literal)


class Constant:
    def __init__(self, start, end, literal, minus, name, line):
        self.start, self.end, self.literal = start, end, literal
        # Where the literal's minus sign stands (None: it has none), for a
        # change that drops it.
        self.minus = minus
        self.name = name
        self.line = line
        magnitude = value_of(literal)
        self.value = -magnitude if minus is not None else magnitude

    def changed(self, text, up):
        """text with this constant one unit up or down."""
        return self.changed_to(text, math.nextafter(self.value, math.inf if up else -math.inf))

    def changed_to(self, text, new):
        """text with this constant's value new, whatever its sign."""
        start = self.minus if self.minus is not None else self.start
        sign = "-" if new < 0 else ""
        return text[:start] + sign + float.hex(abs(new)) + text[self.end:]


def constants(text):
    code = blank_comments(text)
    # The initializers of the named constants, to name what they hold.
    spans = []
    for m in DECLARATION.finditer(code):
        end = code.index(";", m.end())
        spans.append((m.end(), end, m.group(1), m.group(2), m.group(3) is not None))
    found = []
    for m in LITERAL.finditer(code):
        before = code[:m.start()].rstrip()
        minus = None
        if before.endswith("-") and before[:-1].rstrip()[-1:] in ("{", ",", "(", "="):
            minus = len(before) - 1
        line = code.count("\n", 0, m.start()) + 1
        name = None
        for start, end, kind, ident, is_array in spans:
            if start <= m.start() < end:
                index = len(LITERAL.findall(code[start:m.start()]))
                if kind == "DD":
                    part = "hi" if index % 2 == 0 else "lo"
                    name = "%s[%d].%s" % (ident, index // 2, part) if is_array else \
                        "%s.%s" % (ident, part)
                else:
                    name = "%s[%d]" % (ident, index) if is_array else ident
        if name is None:
            name = "line %d: %s" % (line, m.group(1))
        found.append(Constant(m.start(1), m.end(1), m.group(1), minus, name, line))
    # Tell apart the unnamed ones that share a line.
    for c in found:
        same = [d for d in found if d.name == c.name]
        if len(same) > 1:
            c.label = "%s (%d of %d)" % (c.name, same.index(c) + 1, len(same))
        else:
            c.label = c.name
    return found


SERIES = re.compile(r"k(Sine|Cosine)(Terms|Tail)\[(\d+)\]")


def margin_weight(c):
    """For a term of a series: what a change of 1 in it moves the series'
    result by at pi/4, where the term weighs most, as a share of the rounding
    test's margin there (2^-96 of the result). None for the other constants."""
    m = SERIES.match(c.name)
    if not m:
        return None
    power = int(m.group(3)) if m.group(2) == "Terms" else 9 + int(m.group(3))
    r = math.pi / 4
    moved = r ** (2 * power) * (r if m.group(1) == "Sine" else 1)
    result = math.sin(r) if m.group(1) == "Sine" else math.cos(r)
    return moved / (2.0 ** -96 * result)


def margin_share(c, up):
    """For a term of a series: how far its change by one unit up or down
    moves the series' result at pi/4, as a share of the margin there. Below
    1, no correctly rounded result can change. None for the other
    constants."""
    weight = margin_weight(c)
    if weight is None:
        return None
    return abs(math.nextafter(c.value, math.inf if up else -math.inf) - c.value) * weight


def margin_change(c, margins, up):
    """The value of the term c moved up or down by what moves the series at
    pi/4 by the given number of margins; None when one unit moves it that far
    already, or c is no term of a series."""
    weight = margin_weight(c)
    if weight is None or min(margin_share(c, True), margin_share(c, False)) >= margins:
        return None
    step = margins / weight
    return c.value + step if up else c.value - step


def run(cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kw)


def configure(build):
    if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
        r = run(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release"])
        if r.returncode != 0:
            sys.exit("configure failed:\n" + r.stdout)


def build_all(build):
    r = run(["cmake", "--build", build, "--target"] + TARGETS + ["-j", str(os.cpu_count() or 4)])
    return r.returncode == 0, r.stdout


def mpfr_check_command(build):
    r = run(["ctest", "--test-dir", build, "-N", "-V", "-R", "^%s$" % CTEST_NAME])
    for line in r.stdout.splitlines():
        if "Test command:" in line:
            return shlex.split(line.split("Test command:", 1)[1]) + ["--first-failure"]
    sys.exit("CTest has no test %s in %s (is MPFR installed?)" % (CTEST_NAME, build))


def caught_by(build, mpfr_command):
    """The names of the checks that fail on what is built now."""
    failed = []
    if run(mpfr_command).returncode != 0:
        failed.append("MPFR check")
    unit = run([os.path.join(build, "ellfoci_tests"), "--gtest_filter=" + UNIT_FILTER,
                "--gtest_brief=1"])
    if unit.returncode != 0:
        failed.append("unit tests")
    return failed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build", "kernel-ulp-check"))
    parser.add_argument("--only", default="")
    parser.add_argument("--margins", type=float, nargs="?", const=4.0, default=None, metavar="K",
                        help="change the terms of the series by K margins at pi/4 (4 if not given)")
    args = parser.parse_args()
    build = os.path.abspath(args.build_dir)

    with open(SOURCE, encoding="utf-8") as f:
        original = f.read()
    chosen = [c for c in constants(original) if args.only in c.label]
    if args.margins is not None:
        chosen = [c for c in chosen if margin_change(c, args.margins, True) is not None]
    if not chosen:
        sys.exit("no constant matches %r" % args.only)

    configure(build)
    ok, out = build_all(build)
    if not ok:
        sys.exit("the unchanged sources do not build:\n" + out)
    mpfr_command = mpfr_check_command(build)
    if caught_by(build, mpfr_command):
        sys.exit("the check fails on the unchanged sources: nothing to show")

    # A kill ends the run through the finally below, which puts the file back.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    if args.margins is None:
        print("For a term of a series, the column after its name is how far one unit moves the")
        print("series at pi/4 as a share of the rounding test's margin: below 1 nothing can change.")
    else:
        print("Each term moved by %g margins of the series at pi/4; the column after its name" %
              args.margins)
        print("is the change, and then how many of the term's units it makes.")
    results = []
    try:
        for c in chosen:
            for up in (True, False):
                if args.margins is None:
                    changed = c.changed(original, up)
                    share = margin_share(c, up)
                    column = "" if share is None else "%.3g" % share
                else:
                    new = margin_change(c, args.margins, up)
                    changed = c.changed_to(original, new)
                    column = "%+.3e" % (new - c.value)
                    if c.value:
                        column += " (%.3g units)" % (abs(new - c.value) / math.ulp(c.value))
                with open(SOURCE, "w", encoding="utf-8") as f:
                    f.write(changed)
                ok, out = build_all(build)
                caught = caught_by(build, mpfr_command) if ok else ["does not build"]
                results.append((c, up, caught))
                print("%-4s %-26s %-10s %s" % (
                    "up" if up else "down", c.label, column,
                    "caught by " + ", ".join(caught) if caught else "NOT CAUGHT"), flush=True)
    finally:
        with open(SOURCE, "w", encoding="utf-8") as f:
            f.write(original)
        build_all(build)

    missed = [(c, up) for c, up, caught in results if not caught]
    print()
    print("%d constants, %d changes, %d caught, %d not caught" %
          (len(chosen), len(results), len(results) - len(missed), len(missed)))
    for c, up in missed:
        share = margin_share(c, up) if args.margins is None else None
        print("  not caught: %s %s (line %d, %s)%s" % (
            c.label, "up" if up else "down", c.line, c.literal,
            "" if share is None else ", %.3g of the margin" % share))
    return 0


if __name__ == "__main__":
    sys.exit(main())
