#!/usr/bin/env python3
"""Times whole runs of ellfoci against the same file work done with plain tools.

For each drawing, in a scratch folder: a run of the command writes the
output once, which the baseline (bench/baseline.sh) then writes as its own
work: it reads the exchange file twice, writes the output into a fresh work
file, syncs it, renames it over the exchange file and syncs the folder, as
a run does. Every timed run starts from a fresh copy of the drawing as the
exchange file; the copy is not timed.

The two are timed in pairs, one right after the other, after some warm-up
pairs; within a pair the order alternates (command first in even pairs,
baseline first in odd ones), so that neither always runs on a cache the
other warmed. It prints the medians of the wall and processor time of each
(processor time: user and system, the baseline's child processes
included), and the median of the pairs' own ratios, which compares runs
made side by side and so moves least with the machine's drift.

Peak memory is the command's maximum resident set under GNU time (Debian's
`time` package), on the drawing and on an empty exchange file, beside the
input's size and the buffers a run holds. (A child that Python starts
reports Python's own size as its peak: hence GNU time in between.)

With --exe, the Windows build runs under Wine on each drawing too: it must
write the native build's bytes, then it is timed in rounds of a run on the
drawing and a run on an empty exchange file, so that Wine's start-up is
told apart from the work.

Nothing is asserted: the figures are printed for reading.

  run_bench.py --binary ellfoci --drawing NAME=PATH ... [--pairs 31]
               [--exe ellfoci.exe --wine-prefix DIR]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

EXCHANGE = "JWC_TEMP.TXT"
WORK = "JWC_TEMP.$$$"
TIME = "/usr/bin/time"
BASELINE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "baseline.sh")
# What a run holds beside the input's bytes: the reader's buffer (64 KiB),
# the work file's writing buffer (256 KiB) and the C stream's own buffer
# under the reader (4 KiB, a block of the disk).
BUFFERS = 64 * 1024 + 256 * 1024 + 4096


def restore(folder, source):
    """Leaves only a fresh copy of source as the exchange file in folder."""
    for name in (EXCHANGE, WORK):
        path = os.path.join(folder, name)
        if os.path.lexists(path):
            os.remove(path)
    shutil.copyfile(source, os.path.join(folder, EXCHANGE))


def timed(argv, cwd, env=None):
    """Runs argv in cwd; returns its wall and processor time in seconds."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, cwd=cwd, env=env, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{' '.join(argv)} failed in {cwd}: status {child.returncode}")
    return wall, usage.ru_utime + usage.ru_stime


def check_finished(folder):
    # A run that ends well has put its output in place and left no work file.
    if os.path.lexists(os.path.join(folder, WORK)):
        sys.exit(f"a run left its work file in {folder}")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def peak_kib(binary, folder, source):
    """The command's peak resident set in KiB on source, from GNU time."""
    restore(folder, source)
    report = os.path.join(folder, "..", "time.out")
    timed([TIME, "-f", "%M", "-o", report, binary], folder)
    check_finished(folder)
    return int(read(report).split()[-1])


def ms(seconds):
    return f"{seconds * 1000:8.2f} ms"


class Wine:
    """How the Windows build is started: wine, in the given prefix."""

    def __init__(self, exe, prefix):
        self.exe = os.path.abspath(exe)
        self.env = dict(os.environ, WINEPREFIX=os.path.abspath(prefix), WINEDEBUG="-all")
        self.env.pop("DISPLAY", None)

    def argv(self):
        return ["wine", self.exe]


def bench_drawing(name, source, args, wine, scratch):
    folder = os.path.join(scratch, name)
    os.mkdir(folder)
    binary = os.path.abspath(args.binary)
    empty = os.path.join(scratch, "empty.txt")
    open(empty, "wb").close()

    # The output, as the command writes it: what the baseline writes too.
    restore(folder, source)
    timed([binary], folder)
    check_finished(folder)
    output = os.path.join(scratch, name + ".out")
    shutil.copyfile(os.path.join(folder, EXCHANGE), output)
    data_in, data_out = read(source), read(output)
    if wine is not None:
        restore(folder, source)
        timed(wine.argv(), folder, wine.env)
        check_finished(folder)
        if read(os.path.join(folder, EXCHANGE)) != data_out:
            sys.exit(f"{name}: the Windows build wrote other bytes than the native one")

    load_before = os.getloadavg()[0]
    command, baseline = [], []
    for i in range(args.warmup + args.pairs):
        order = ("command", "baseline") if i % 2 == 0 else ("baseline", "command")
        got = {}
        for who in order:
            restore(folder, source)
            argv = [binary] if who == "command" else ["sh", BASELINE, output]
            got[who] = timed(argv, folder)
            check_finished(folder)
        if i >= args.warmup:
            command.append(got["command"])
            baseline.append(got["baseline"])
    load_after = os.getloadavg()[0]

    lines_in, lines_out = data_in.count(b"\n"), data_out.count(b"\n")
    print(f"== {name}: {lines_in} lines, {len(data_in)} bytes in; "
          f"{lines_out} lines, {len(data_out)} bytes out")
    print(f"   {args.pairs} pairs after {args.warmup} warm-up, order alternating; "
          f"load average {load_before:.1f} before, {load_after:.1f} after")
    print(f"   {'':10} {'wall median':>12} {'(min)':>11}  {'processor median':>16}")
    for who, runs in (("ellfoci", command), ("baseline", baseline)):
        walls = [w for w, _ in runs]
        cpus = [c for _, c in runs]
        print(f"   {who:10} {ms(statistics.median(walls)):>12} ({ms(min(walls)).strip():>9})"
              f"  {ms(statistics.median(cpus)):>16}")
    wall_ratio = statistics.median(c[0] / b[0] for c, b in zip(command, baseline))
    cpu_ratio = statistics.median(c[1] / b[1] for c, b in zip(command, baseline))
    print(f"   ratio, median of the pairs' own: wall {wall_ratio:.2f}, processor {cpu_ratio:.2f}")

    peak = max(peak_kib(binary, folder, source) for _ in range(5))
    peak_empty = max(peak_kib(binary, folder, empty) for _ in range(5))
    allowance = (len(data_in) + BUFFERS) // 1024
    print(f"   peak RSS: {peak} KiB on the drawing, {peak_empty} KiB on an empty file: "
          f"{peak - peak_empty} KiB more; input and buffers {allowance} KiB")

    if wine is not None:
        on_drawing, on_empty = [], []
        for _ in range(args.wine_rounds):
            restore(folder, source)
            on_drawing.append(timed(wine.argv(), folder, wine.env)[0])
            check_finished(folder)
            restore(folder, empty)
            on_empty.append(timed(wine.argv(), folder, wine.env)[0])
        work = statistics.median(d - e for d, e in zip(on_drawing, on_empty))
        native = statistics.median(w for w, _ in command)
        print(f"   wine, {args.wine_rounds} rounds: {ms(statistics.median(on_drawing)).strip()} "
              f"on the drawing, {ms(statistics.median(on_empty)).strip()} on an empty file "
              f"(Wine's start-up); the drawing's own {ms(work).strip()} (median of the rounds' "
              f"differences), {work / native:.2f} x the native run's median")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--drawing", action="append", required=True, metavar="NAME=PATH")
    parser.add_argument("--pairs", type=int, default=31)
    parser.add_argument("--warmup", type=int, default=3)
    parser.add_argument("--exe")
    parser.add_argument("--wine-prefix")
    parser.add_argument("--wine-rounds", type=int, default=11)
    args = parser.parse_args()
    if not os.access(TIME, os.X_OK):
        sys.exit(f"{TIME} is missing: install Debian's time package")
    wine = Wine(args.exe, args.wine_prefix) if args.exe else None
    print(f"machine: {os.cpu_count()} CPUs, {os.uname().machine}; {args.binary}")
    with tempfile.TemporaryDirectory(prefix="ellfoci-bench-") as scratch:
        for named in args.drawing:
            name, _, path = named.partition("=")
            bench_drawing(name, os.path.abspath(path), args, wine, scratch)


if __name__ == "__main__":
    main()
