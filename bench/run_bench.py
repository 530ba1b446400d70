#!/usr/bin/env python3
"""Times whole runs of ellfoci on one exchange file against a copying baseline.

In a scratch folder, each round restores the exchange file and runs the
command on it, then restores it again and runs the baseline: three `cp` of
the same file, as many passes over the data as a run makes (the counting
copy, the scan and the copy-back). Rounds alternate the two, so both see the
same machine. After the warm-up rounds it prints the median wall time of
each and their ratio, then the command's peak resident memory on the file,
on its first tenth and on an empty exchange file.

Peak memory is measured in runs of their own under GNU time (Debian's
`time` package): a child that Python forks reports Python's own size as its
peak, while GNU time's child is small, so its figure is the command's.

Nothing is asserted: the figures are printed for reading.

  run_bench.py --binary build/bench/ellfoci --input drawing.txt [--runs 31]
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


def restore(scratch, source):
    """Leaves only a fresh copy of source as the exchange file in scratch."""
    for name in (EXCHANGE, WORK):
        path = os.path.join(scratch, name)
        if os.path.exists(path):
            os.remove(path)
    shutil.copyfile(source, os.path.join(scratch, EXCHANGE))


def timed(argv, cwd):
    """Runs argv in cwd; returns its wall time in seconds. Exits on failure."""
    start = time.perf_counter()
    status = subprocess.call(argv, cwd=cwd, stdout=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{' '.join(argv)} failed in {cwd}: status {status}")
    return wall


def check_finished(scratch):
    # A run that ends well has copied the work file back and removed it.
    if os.path.exists(os.path.join(scratch, WORK)):
        sys.exit(f"ellfoci left its work file in {scratch}")


def command_round(binary, scratch, source):
    restore(scratch, source)
    wall = timed([binary], scratch)
    check_finished(scratch)
    return wall


def baseline_round(scratch, source):
    restore(scratch, source)
    passes = ((EXCHANGE, WORK), (EXCHANGE, WORK), (WORK, EXCHANGE))
    return sum(timed(["cp", src, dst], scratch) for src, dst in passes)


def peak_kib(binary, scratch, source):
    """The command's peak RSS in KiB on source, from GNU time."""
    restore(scratch, source)
    report = os.path.join(scratch, "time.out")
    timed([TIME, "-f", "%M", "-o", report, binary], scratch)
    check_finished(scratch)
    with open(report) as f:
        return int(f.read().split()[-1])


def count_lines(path):
    with open(path, "rb") as f:
        return f.read().count(b"\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--input", required=True)
    parser.add_argument("--runs", type=int, default=31)
    parser.add_argument("--warmup", type=int, default=3)
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    source = os.path.abspath(args.input)
    if not os.access(TIME, os.X_OK):
        sys.exit(f"{TIME} is missing: install Debian's time package")

    with tempfile.TemporaryDirectory(prefix="ellfoci-bench-") as scratch:
        command_times, baseline_times = [], []
        for i in range(args.warmup + args.runs):
            wall = command_round(binary, scratch, source)
            out_lines = count_lines(os.path.join(scratch, EXCHANGE))
            base = baseline_round(scratch, source)
            if i >= args.warmup:
                command_times.append(wall)
                baseline_times.append(base)

        # A run that streams needs the same memory for the whole file, for a
        # tenth of it and for nothing at all.
        with open(source, "rb") as f:
            lines = f.read().splitlines(keepends=True)
        tenth = os.path.join(scratch, "tenth.txt")
        with open(tenth, "wb") as f:
            f.write(b"".join(lines[: len(lines) // 10]))
        empty = os.path.join(scratch, "empty.txt")
        open(empty, "wb").close()
        peaks = {}
        for name, path in (("full", source), ("tenth", tenth), ("empty", empty)):
            peaks[name] = max(peak_kib(binary, scratch, path) for _ in range(5))

    command = statistics.median(command_times)
    baseline = statistics.median(baseline_times)
    # The machine's speed may drift between rounds; each round's own ratio
    # compares runs made side by side.
    round_ratio = statistics.median(c / b for c, b in zip(command_times, baseline_times))
    print(f"input:     {len(lines)} lines, {os.path.getsize(source)} bytes; "
          f"output {out_lines} lines")
    print(f"machine:   {os.cpu_count()} CPUs; {args.runs} rounds after {args.warmup} warm-up")
    print(f"ellfoci:   median {command * 1000:7.2f} ms  (min {min(command_times) * 1000:.2f})")
    print(f"3 x cp:    median {baseline * 1000:7.2f} ms  (min {min(baseline_times) * 1000:.2f})")
    print(f"ratio:     {command / baseline:.2f}  (median of each round's own: {round_ratio:.2f})")
    print(f"peak RSS:  {peaks['full']} KiB whole file, {peaks['tenth']} KiB a tenth, "
          f"{peaks['empty']} KiB empty file; whole - empty = {peaks['full'] - peaks['empty']} KiB")


if __name__ == "__main__":
    main()
