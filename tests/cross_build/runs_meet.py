#!/usr/bin/env python3
"""Checks that a run of the Linux binary and a run of the Windows exe under
Wine, in one folder, meet one run guard: whichever starts inside the
other's copy in place refuses, and the other ends well with the output.

  native_inside_a_wine_copy
      the exchange file held by another Windows program (hold_file.exe), so
      that the exe copies the output in place; a native run started once
      the copy has begun to write refuses (status 255, JWC_TEMP.$$$ named);
      the exe ends well, the exchange file its whole output, nothing left
  native_while_a_wine_run_waits
      the same holder, and a native run started 300 ms after the exe, while
      the exe waits for the holder to let go: the native run refuses before
      it writes anything, and the exe ends well with its output
  wine_inside_a_native_copy
      the exchange file a link, so that the Linux binary copies in place,
      held still by strace after a write of the copy; the exe started then
      refuses; the native run ends well, the file the link leads to its
      whole output, nothing left

  runs_meet.py --native ELLFOCI --exe ELLFOCI.EXE --emulator WINE
      --holder HOLD_FILE.EXE CASE

Exits 77 (skipped) when the native binary or strace is missing.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "reliability"))
import case_report  # noqa: E402
from case_files import EXCHANGE, SKIP, drawing, read, write  # noqa: E402
import copy_in_place  # noqa: E402
import run_binary  # noqa: E402

DONE = (0, b"", b"")
REFUSED = (255, b"", b"Cannot open file: JWC_TEMP.$$$ \n")


def messages_only(result):
    """A run's (status, out, err) with its reason lines taken out."""
    return result[:2] + (run_binary.without_reasons(result[2]),)
TARGET = "drawing.txt"


def output_of(binary, emulator, exchange):
    with tempfile.TemporaryDirectory(prefix="ellfoci-meet-") as folder:
        write(os.path.join(folder, EXCHANGE), exchange)
        result = messages_only(run_binary.run(binary, emulator, [], folder))
        return result, read(os.path.join(folder, EXCHANGE))


def native_beside_a_held_wine_run(opts, when):
    """A native run started beside an exe run that another Windows program
    keeps from its rename: once the exe's copy in place has begun to write
    (when "copy"), or a moment after the exe has started ("waits")."""
    # Big enough that the copy in place takes a while to write.
    exchange = drawing(30000, 50)
    result, output = output_of(opts.exe, opts.emulator, exchange)
    if result != DONE:
        return ["a plain run of the exe gave %r" % (result,)]
    with tempfile.TemporaryDirectory(prefix="ellfoci-meet-wine-") as folder:
        path = os.path.join(folder, EXCHANGE)
        write(path, exchange)
        written = os.stat(path).st_mtime_ns
        holder = subprocess.Popen(run_binary.emulator_list(opts.emulator) +
                                  [opts.holder, EXCHANGE, "8000"], cwd=folder,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.PIPE)
        try:
            if holder.stdout.readline().strip() != b"held":
                return ["hold_file did not hold the exchange file"]
            wine = run_binary.start(opts.exe, opts.emulator, [], folder)
            if when == "copy":
                deadline = time.monotonic() + 60
                while (os.stat(path).st_mtime_ns == written and wine.poll() is None and
                       time.monotonic() < deadline):
                    time.sleep(0.0005)
            else:
                time.sleep(0.3)
            began = wine.poll() is None
            native = messages_only(run_binary.run(opts.native, "", [], folder))
            inside = wine.poll() is None
            out, err = wine.communicate(timeout=120)
            exe = (wine.returncode & 0xFF, out, run_binary.fold(opts.exe, err))
        finally:
            holder.kill()
            holder.communicate()
        left = sorted(os.listdir(folder))
        after = read(path)
    print("the native run, started %s the exe's %s: %r; the exe: %r; the folder holds %s" % (
        "inside" if began and inside else "not inside",
        "copy in place" if when == "copy" else "wait for the holder", native, exe, left))
    problems = []
    if not (began and inside):
        problems.append("the native run did not start and end while the exe ran")
    if native != REFUSED:
        problems.append("the native run gave %r" % (native,))
    if exe != DONE or left != [EXCHANGE] or after != output:
        problems.append("the exe gave %r and left %s, the exchange file %s" % (
            exe, left, "its output" if after == output else "not its output"))
    return problems


def wine_inside_a_native_copy(opts):
    exchange = drawing(6011, 50)
    result, output = output_of(opts.native, "", exchange)
    if result != DONE:
        return ["a plain native run gave %r" % (result,)]
    runner = copy_in_place.Runner(opts.native)
    with tempfile.TemporaryDirectory(prefix="ellfoci-meet-native-") as folder:
        target = os.path.join(folder, TARGET)
        write(target, exchange)
        os.symlink(TARGET, os.path.join(folder, EXCHANGE))
        log = folder + ".trace"
        wrapper = copy_in_place.strace(log, [os.path.realpath(target)], ["write"],
                                       ["write:delay_exit=%s:when=3" % copy_in_place.HOLD])
        exe = []
        try:
            native, late = copy_in_place.hold_and_act(
                runner, folder, wrapper, log,
                lambda pid: exe.append(messages_only(run_binary.run(opts.exe, opts.emulator, [], folder))))
        finally:
            if os.path.exists(log):
                os.remove(log)
        left = sorted(os.listdir(folder))
        after = read(target)
    print("the exe, started inside the native copy in place: %r; the native run: %r; the "
          "folder holds %s" % (exe[0] if exe else None, native, left))
    problems = [late] if late else []
    if exe != [REFUSED]:
        problems.append("the exe gave %r" % (exe,))
    if native != DONE or left != [EXCHANGE, TARGET] or after != output:
        problems.append("the native run gave %r and left %s, the drawing %s" % (
            native, left, "its output" if after == output else "not its output"))
    return problems


CASES = {
    "native_inside_a_wine_copy": lambda opts: native_beside_a_held_wine_run(opts, "copy"),
    "native_while_a_wine_run_waits": lambda opts: native_beside_a_held_wine_run(opts, "waits"),
    "wine_inside_a_native_copy": wine_inside_a_native_copy,
}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--native", required=True)
    ap.add_argument("--exe", required=True)
    ap.add_argument("--emulator", default="")
    ap.add_argument("--holder", required=True)
    ap.add_argument("case", choices=sorted(CASES))
    opts = ap.parse_args()
    if not os.path.isfile(opts.native):
        print("skipped: no Linux build at %s (scripts/test.sh builds it first)" % opts.native)
        return SKIP
    if shutil.which("strace") is None:
        print("skipped: needs strace (scripts/test.sh installs it)")
        return SKIP
    return case_report.report(opts.case, CASES[opts.case](opts))


if __name__ == "__main__":
    sys.exit(main())
