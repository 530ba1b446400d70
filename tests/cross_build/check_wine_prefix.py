#!/usr/bin/env python3
"""Checks the file CTest reads before it lists the Windows build's tests
(cmake/wine_prefix_ctest.cmake.in), with a stand-in for Wine.

The file is filled in as cmake/wine_prefix.cmake fills it, with a stand-in
emulator that logs the prefix it was given and its arguments, then read by
`cmake -P` as CTest reads it:
  - with WINEPREFIX unset, the build's own prefix is made and booted;
  - with WINEPREFIX set, that one, and not the build's;
  - two reads started at once boot one after the other, never both at once;
  - a boot that fails says so and why, and leaves the tests to run.

  check_wine_prefix.py TEMPLATE CMAKE FLOCK
"""
import os
import subprocess
import sys
import tempfile

# Logs its start, waits long enough for a second boot started at the same
# time to overlap it if nothing keeps them apart, then logs its end; the
# prefix's name says whether the boot fails.
STAND_IN = """#!/bin/sh
echo "start $WINEPREFIX $*" >> "$LOG"
sleep 1
echo "end $WINEPREFIX" >> "$LOG"
case "$WINEPREFIX" in *failing*) echo "no display" >&2; exit 3;; esac
"""


def fill(template, prefix, flock, emulator):
    with open(template, encoding="utf-8") as f:
        text = f.read()
    for name, value in (("ELLFOCI_WINEPREFIX", prefix), ("FLOCK", flock),
                        ("CMAKE_CROSSCOMPILING_EMULATOR", emulator)):
        text = text.replace("@%s@" % name, value)
    return text


def start(cmake, script, log, wineprefix):
    env = dict(os.environ, LOG=log)
    env.pop("WINEPREFIX", None)
    if wineprefix is not None:
        env["WINEPREFIX"] = wineprefix
    return subprocess.Popen([cmake, "-P", script], env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)


def lines(log):
    if not os.path.exists(log):
        return []
    with open(log, encoding="utf-8") as f:
        return f.read().splitlines()


def main():
    template, cmake, flock = sys.argv[1:4]
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        emulator = os.path.join(scratch, "wine")
        with open(emulator, "w", encoding="utf-8") as f:
            f.write(STAND_IN)
        os.chmod(emulator, 0o755)
        own = os.path.join(scratch, "build", "wineprefix")
        os.mkdir(os.path.dirname(own))
        script = os.path.join(scratch, "wine_prefix_ctest.cmake")
        with open(script, "w", encoding="utf-8") as f:
            f.write(fill(template, own, flock, emulator))

        def read(name, *wineprefixes):
            """Reads the script once per prefix given, all at once; returns
            the log and each read's (status, output)."""
            log = os.path.join(scratch, name + ".log")
            procs = [start(cmake, script, log, p) for p in wineprefixes]
            ends = [(p.wait(), p.stdout.read()) for p in procs]
            for p in procs:
                p.stdout.close()
            return lines(log), ends

        log, ends = read("unset", None)
        if log != ["start %s wineboot" % own, "end %s" % own] or ends[0][0] != 0:
            problems.append("WINEPREFIX unset: %r %r" % (log, ends))
        if not os.path.isdir(own):
            problems.append("WINEPREFIX unset: the build's prefix was not made")

        given = os.path.join(scratch, "given")
        log, ends = read("given", given)
        if log != ["start %s wineboot" % given, "end %s" % given] or ends[0][0] != 0:
            problems.append("WINEPREFIX given: %r %r" % (log, ends))
        if not os.path.isdir(given):
            problems.append("WINEPREFIX given: it was not made")

        fresh = os.path.join(scratch, "fresh")
        log, ends = read("twice", fresh, fresh)
        once = ["start %s wineboot" % fresh, "end %s" % fresh]
        if log != once + once or any(status != 0 for status, _ in ends):
            problems.append("two reads at once on one prefix: %r" % log)

        failing = os.path.join(scratch, "failing")
        log, ends = read("failing", failing)
        status, said = ends[0]
        if status != 0 or "wineboot in %s failed (3)" % failing not in said or \
                "no display" not in said:
            problems.append("a failing boot: status %d, said %r" % (status, said))
    for p in problems:
        print(p)
    if not problems:
        print("ok: the prefix of WINEPREFIX or the build's, made once at a time before the "
              "listing; a failed boot told")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
