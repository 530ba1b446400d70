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

--only keeps the constants whose name contains TEXT ("kCosineTerms", "line 397").
DIR defaults to build/kernel-ulp-check.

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
  - the error bounds (2^-96, 2^-52, 2^-100, 2^-158, and the half units of
    the rounding test), which hold with far more than a unit to spare;
  - choices between two ways that both give the correct result: the bound
    of the moderate reduction (1.6e6), the rounding of the quadrant count
    (2/pi, and the half added before floor), the smallest argument that
    takes the series (2^-27);
  - starting values that are always overwritten, the zero low halves the
    tails start with, and the zero that the fixed-point rounding returns
    for a fraction that is never zero.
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
    def __init__(self, start, end, literal, negative, name, line):
        self.start, self.end, self.literal = start, end, literal
        self.negative = negative
        self.name = name
        self.line = line
        magnitude = value_of(literal)
        self.value = -magnitude if negative else magnitude

    def changed(self, text, up):
        """text with this constant one unit up or down."""
        new = math.nextafter(self.value, math.inf if up else -math.inf)
        spelled = float.hex(abs(new))
        if self.negative:
            assert new < 0
            return text[:self.start] + spelled + text[self.end:]
        sign = "-" if new < 0 else ""
        return text[:self.start] + sign + spelled + text[self.end:]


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
        negative = before.endswith("-") and before[:-1].rstrip()[-1:] in ("{", ",", "(", "=")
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
        found.append(Constant(m.start(1), m.end(1), m.group(1), negative, name, line))
    # Tell apart the unnamed ones that share a line.
    for c in found:
        same = [d for d in found if d.name == c.name]
        if len(same) > 1:
            c.label = "%s (%d of %d)" % (c.name, same.index(c) + 1, len(same))
        else:
            c.label = c.name
    return found


SERIES = re.compile(r"k(Sine|Cosine)(Terms|Tail)\[(\d+)\]")


def margin_share(c, up):
    """For a term of a series: how far the change moves the series' result at
    pi/4, where the term weighs most, as a share of the rounding test's margin
    there (2^-96 of the result). Below 1, no correctly rounded result can
    change. None for the other constants."""
    m = SERIES.match(c.name)
    if not m:
        return None
    power = int(m.group(3)) if m.group(2) == "Terms" else 9 + int(m.group(3))
    step = abs(math.nextafter(c.value, math.inf if up else -math.inf) - c.value)
    r = math.pi / 4
    moved = step * r ** (2 * power) * (r if m.group(1) == "Sine" else 1)
    result = math.sin(r) if m.group(1) == "Sine" else math.cos(r)
    return moved / (2.0 ** -96 * result)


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
    args = parser.parse_args()
    build = os.path.abspath(args.build_dir)

    with open(SOURCE, encoding="utf-8") as f:
        original = f.read()
    chosen = [c for c in constants(original) if args.only in c.label]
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
    print("For a term of a series, the column after its name is how far one unit moves the")
    print("series at pi/4 as a share of the rounding test's margin: below 1 nothing can change.")
    results = []
    try:
        for c in chosen:
            for up in (True, False):
                with open(SOURCE, "w", encoding="utf-8") as f:
                    f.write(c.changed(original, up))
                ok, out = build_all(build)
                caught = caught_by(build, mpfr_command) if ok else ["does not build"]
                results.append((c, up, caught))
                share = margin_share(c, up)
                print("%-4s %-26s %-10s %s" % (
                    "up" if up else "down", c.label, "" if share is None else "%.3g" % share,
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
        share = margin_share(c, up)
        print("  not caught: %s %s (line %d, %s)%s" % (
            c.label, "up" if up else "down", c.line, c.literal,
            "" if share is None else ", %.3g of the margin" % share))
    return 0


if __name__ == "__main__":
    sys.exit(main())
