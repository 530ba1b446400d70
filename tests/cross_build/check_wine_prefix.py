#!/usr/bin/env python3
"""Checks the file CTest reads before it lists the Windows build's tests
(cmake/wine_prefix_ctest.cmake.in), with a stand-in for Wine.

The file is filled in as cmake/wine_prefix.cmake fills it, with a stand-in
emulator that logs the prefix it was given and its arguments, then read by
`cmake -P` as CTest reads it:
  - with WINEPREFIX unset, the build's own prefix is made and booted;
  - with WINEPREFIX set, that one, and not the build's;
  - two reads started at once boot one after the other, never both at once;
  - a read waits for the boot alone, not for the services it leaves running
    (they keep what the boot wrote to open, as Wine's do);
  - a boot that fails says so and why, and leaves the tests to run.

  check_wine_prefix.py TEMPLATE CMAKE FLOCK
"""
import os
import signal
import subprocess
import sys
import tempfile

# Logs its start, leaves a service running on its output streams (its id
# kept, for the check to end it), waits long enough for a second boot
# started at the same time to overlap it if nothing keeps them apart, then
# logs its end; the prefix's name says whether the boot fails.
STAND_IN = """#!/bin/sh
echo "start $WINEPREFIX $*" >> "$LOG"
sleep 300 &
echo $! >> "$LOG.services"
sleep 1
echo "end $WINEPREFIX" >> "$LOG"
case "$WINEPREFIX" in *failing*) echo "no display" >&2; exit 3;; esac
"""
# Far more than a read takes; a read that waits for the services waits 300 s.
READ_LIMIT = 60


def fill(template, prefix, log, flock, emulator):
    with open(template, encoding="utf-8") as f:
        text = f.read()
    for name, value in (("ELLFOCI_WINEPREFIX", prefix), ("ELLFOCI_WINEBOOT_LOG", log),
                        ("FLOCK", flock), ("CMAKE_CROSSCOMPILING_EMULATOR", emulator)):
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
            f.write(fill(template, own, os.path.join(scratch, "build", "wineboot.log"), flock,
                         emulator))

        def read(name, *wineprefixes):
            """Reads the script once per prefix given, all at once; returns
            the log and each read's (status, output), a status of None for a
            read still waiting at READ_LIMIT."""
            log = os.path.join(scratch, name + ".log")
            procs = [start(cmake, script, log, p) for p in wineprefixes]
            ends = []
            try:
                for p in procs:
                    try:
                        said, _ = p.communicate(timeout=READ_LIMIT)
                        ends.append((p.returncode, said))
                    except subprocess.TimeoutExpired:
                        p.kill()
                        said, _ = p.communicate()
                        ends.append((None, said))
                        problems.append("%s: the read waited for the services the boot left"
                                        % name)
            finally:
                for pid in lines(log + ".services"):
                    try:
                        os.kill(int(pid), signal.SIGKILL)
                    except ProcessLookupError:
                        pass
            return lines(log), ends

        # WINEPREFIX unset: the build's own prefix; given: that one. Either is made.
        given = os.path.join(scratch, "given")
        for name, prefix, made in (("unset", None, own), ("given", given, given)):
            log, ends = read(name, prefix)
            if log != ["start %s wineboot" % made, "end %s" % made] or ends[0][0] != 0:
                problems.append("WINEPREFIX %s: %r %r" % (name, log, ends))
            if not os.path.isdir(made):
                problems.append("WINEPREFIX %s: the prefix %s was not made" % (name, made))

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
            problems.append("a failing boot: status %s, said %r" % (status, said))
    for p in problems:
        print(p)
    if not problems:
        print("ok: the prefix of WINEPREFIX or the build's, made once at a time before the "
              "listing; a failed boot told")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
