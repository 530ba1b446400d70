#!/usr/bin/env python3
"""Checks that the exchange file stays whole whatever happens to a run.

The host reads JWC_TEMP.TXT when the command has ended, however it ended. It
must find either what it wrote or the whole output, never a part of one, and
never find the drawing moved away under a transient name. Each case runs the
real executable (through the emulator when one is given) in scratch folders
of its own:

  kill                  stops big runs with SIGKILL at seeded moments spread
                        over the whole run; after each, the exchange file is
                        the input or the whole output, and a next run on
                        what is left succeeds
  small_disk            a disk with room for the input and one output (a
                        small tmpfs; needs root, skipped with a reason
                        elsewhere): the run succeeds
  two_runs_at_once      starts two runs in one folder at once, again and
                        again: one refuses and the other's output is whole,
                        or the two ran one after the other
  refused_while_another_works
                        a run started while another is inside its run
                        refuses at once, and the first run ends well

Figures (kills that landed, what each left, how runs met) are printed for
the reader; the checks are on what the folder holds.

  whole_exchange_file.py --binary ELLFOCI [--emulator CMD] [--seed N] CASE
  whole_exchange_file.py --list
"""
import collections
import os
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import case_report  # noqa: E402
from case_files import EXCHANGE, SKIP, WORK, drawing, mount_tmpfs, read, write  # noqa: E402
import run_binary  # noqa: E402

REFUSED = b"Cannot open file: JWC_TEMP.$$$ \n"


def clear(folder):
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path)
        else:
            os.remove(path)



def contents(folder):
    """Maps each name in folder to its bytes."""
    return {name: read(os.path.join(folder, name)) for name in sorted(os.listdir(folder))}


class Runner:
    def __init__(self, binary, emulator):
        self.binary, self.emulator = binary, emulator

    def run(self, folder):
        status, out, err = run_binary.run(self.binary, self.emulator, [], folder, timeout=120)
        return status, out, run_binary.without_reasons(err)

    def start(self, folder):
        return run_binary.start(self.binary, self.emulator, [], folder)

    def finish(self, proc):
        """Waits for a started run; returns (status, stdout, stderr) as run()
        does, the status -9 for a run stopped by SIGKILL."""
        out, err = proc.communicate(timeout=120)
        status = proc.returncode if proc.returncode < 0 else proc.returncode & 0xFF
        return (status, run_binary.fold(self.binary, out),
                run_binary.without_reasons(run_binary.fold(self.binary, err)))

    def output_of(self, exchange):
        """What a whole run makes of exchange, from a run in a folder of its
        own, with the time it took. Fails unless the run ends well."""
        with tempfile.TemporaryDirectory(prefix="ellfoci-whole-") as folder:
            write(os.path.join(folder, EXCHANGE), exchange)
            began = time.monotonic()
            result = self.run(folder)
            took = time.monotonic() - began
            files = contents(folder)
        if result != (0, b"", b"") or list(files) != [EXCHANGE]:
            raise SystemExit("FAIL: a plain run gave %r and left %s" % (result, list(files)))
        if files[EXCHANGE] == exchange:
            raise SystemExit("FAIL: a plain run left its input as it was")
        return files[EXCHANGE], took


def kill(runner, seed, emulated):
    """SIGKILL at seeded moments, drawn over the time a whole run takes, so
    that the kills fall into every step: the counting copy, the scan, the
    flush and the replace."""
    exchange = drawing(40000, 57)
    output, took = runner.output_of(exchange)
    output2, _ = runner.output_of(output)
    # Fewer under an emulator, whose every start costs a good part of a
    # second.
    wanted, most = (16, 60) if emulated else (32, 100)
    rng = random.Random(seed)
    landed, tries = 0, 0
    left = collections.Counter()
    problems = []
    times = collections.deque([took], maxlen=5)
    with tempfile.TemporaryDirectory(prefix="ellfoci-kill-") as folder:
        while landed < wanted and tries < most:
            tries += 1
            clear(folder)
            write(os.path.join(folder, EXCHANGE), exchange)
            # A whole run's time as the last few runs took it: other tests
            # share the machine, and a run's time changes with their load.
            took = statistics.median(times)
            # Every other moment falls in the last quarter, where the
            # output takes the exchange file's place.
            moment = took * (rng.uniform(0.0, 1.0) if tries % 2 else rng.uniform(0.75, 1.0))
            proc = runner.start(folder)
            time.sleep(moment)
            if proc.poll() is None:
                proc.send_signal(signal.SIGKILL)
            status, _, err = runner.finish(proc)
            was = "kill at %.1f ms of %.1f" % (moment * 1000, took * 1000)
            if status == -signal.SIGKILL:
                landed += 1
            elif status != 0:
                problems.append("%s: the run ended on its own with %d: %r" % (was, status, err))
                continue
            names = sorted(os.listdir(folder))
            now = read(os.path.join(folder, EXCHANGE)) if EXCHANGE in names else None
            if now == exchange:
                state, next_output = "the input", output
            elif now == output:
                state, next_output = "the whole output", output2
            else:
                state, next_output = "neither", None
                problems.append("%s: the exchange file is neither the input nor the output "
                                "(%s bytes; input %d, output %d)"
                                % (was, "no" if now is None else len(now), len(exchange),
                                   len(output)))
            if status == -signal.SIGKILL:
                left[state] += 1
            strays = [n for n in names if n not in (EXCHANGE, WORK)]
            if strays:
                problems.append("%s: the folder holds %s" % (was, names))
            if next_output is None or strays:
                continue
            # The next run takes whatever was left, over a stale work file.
            began = time.monotonic()
            result = runner.run(folder)
            times.append(time.monotonic() - began)
            after = contents(folder)
            if result != (0, b"", b"") or after != {EXCHANGE: next_output}:
                problems.append("%s, leaving %s: the next run gave %r and left %s"
                                % (was, state, result, list(after)))
    print("seed %d; a whole run takes about %.1f ms; %d kills landed in %d tries; they left %s"
          % (seed, took * 1000, landed, tries,
             ", ".join("%s %d times" % (k, left[k])
                       for k in ("the input", "the whole output", "neither"))))
    if not problems and landed < wanted:
        problems.append("only %d of %d kills landed: the runs end too soon to test"
                        % (landed, tries))
    return problems



def small_disk(runner, seed, emulated):
    """Room for the input and one output, and a little slack, no more: a
    second copy of the output would not fit."""
    del seed, emulated
    exchange = drawing(30000, 10)
    output, _ = runner.output_of(exchange)

    def pages(n):
        return (n + 4095) // 4096

    size = (pages(len(exchange)) + pages(len(output)) + 16) * 4096
    if 2 * pages(len(output)) * 4096 <= size:
        return ["the output is too close to the input's size to need the small disk"]
    with tempfile.TemporaryDirectory(prefix="ellfoci-small-") as mount_point:
        why_not = mount_tmpfs(mount_point, size)
        if why_not is not None:
            print("skipped:", why_not)
            return None
        try:
            write(os.path.join(mount_point, EXCHANGE), exchange)
            result = runner.run(mount_point)
            after = contents(mount_point)
        finally:
            subprocess.run(["umount", mount_point], check=True)
    print("disk of %d KiB, input %d KiB, output %d KiB: status %d, the folder holds %s"
          % (size // 1024, len(exchange) // 1024, len(output) // 1024, result[0], list(after)))
    if result != (0, b"", b"") or after != {EXCHANGE: output}:
        return ["on a disk with room for one output the run gave %r and left %s%s"
                % (result, list(after),
                   "" if EXCHANGE not in after else
                   " (exchange file of %d bytes, output %d)" % (len(after[EXCHANGE]), len(output)))]
    return []


def two_runs_at_once(runner, seed, emulated):
    """Both runs start together; each pair must end as one of the two ways
    one run at a time allows."""
    del seed
    exchange = drawing(12000, 30)
    output, _ = runner.output_of(exchange)
    output2, _ = runner.output_of(output)
    rounds = 20 if emulated else 40
    met = collections.Counter()
    problems = []
    with tempfile.TemporaryDirectory(prefix="ellfoci-two-") as folder:
        for n in range(rounds):
            clear(folder)
            write(os.path.join(folder, EXCHANGE), exchange)
            procs = [runner.start(folder), runner.start(folder)]
            results = sorted(runner.finish(p) for p in procs)
            files = contents(folder)
            if results == [(0, b"", b""), (255, b"", REFUSED)] and files == {EXCHANGE: output}:
                met["one refused"] += 1
            elif results == [(0, b"", b"")] * 2 and files == {EXCHANGE: output2}:
                met["one after the other"] += 1
            else:
                what = ("the output" if files.get(EXCHANGE) == output else
                        "the output's output" if files.get(EXCHANGE) == output2 else
                        "neither output")
                problems.append("round %d: the runs gave %r; the folder holds %s, the "
                                "exchange file %s" % (n + 1, results, list(files), what))
    print("%d rounds: one run refused in %d, one after the other in %d, wrong in %d"
          % (rounds, met["one refused"], met["one after the other"], len(problems)))
    return problems


def refused_while_another_works(runner, seed, emulated):
    """The second run starts once the first has made its work file and ends
    while the first still runs: it must have refused, and touched nothing
    the first run needed. The first run is stopped (SIGSTOP, by its id)
    while the second runs and let go on after it, so that the two meet
    however fast either is."""
    del seed, emulated
    exchange = drawing(50000, 2)
    output, _ = runner.output_of(exchange)
    with tempfile.TemporaryDirectory(prefix="ellfoci-refused-") as folder:
        for attempt in range(5):
            clear(folder)
            write(os.path.join(folder, EXCHANGE), exchange)
            first = runner.start(folder)
            while first.poll() is None and not os.path.exists(os.path.join(folder, WORK)):
                time.sleep(0.0005)
            if first.poll() is not None:
                runner.finish(first)
                continue
            # Not reaped yet, so its id is still its own, ended or not.
            os.kill(first.pid, signal.SIGSTOP)
            try:
                # A run that had ended before it was stopped met nothing.
                overlapped = first.poll() is None
                if not overlapped:
                    runner.finish(first)
                    continue
                second = runner.start(folder)
                second_result = runner.finish(second)
            finally:
                if first.returncode is None:
                    os.kill(first.pid, signal.SIGCONT)
            first_result = runner.finish(first)
            files = contents(folder)
            print("attempt %d: the second run gave %r while the first ran"
                  % (attempt + 1, second_result))
            problems = []
            if second_result != (255, b"", REFUSED):
                problems.append("the second run gave %r" % (second_result,))
            if first_result != (0, b"", b"") or files != {EXCHANGE: output}:
                problems.append("the first run gave %r and left %s%s"
                                % (first_result, list(files),
                                   "" if files.get(EXCHANGE) == output else ", not its output"))
            return problems
    return ["the first run always ended before the second: nothing was tested"]


CASES = {
    "kill": kill,
    "small_disk": small_disk,
    "two_runs_at_once": two_runs_at_once,
    "refused_while_another_works": refused_while_another_works,
}


def main():
    opts = case_report.read_options(CASES, seed=15)
    if opts is None:
        return 0
    runner = Runner(opts.binary, opts.emulator)
    emulated = bool(run_binary.emulator_list(opts.emulator))
    problems = CASES[opts.case](runner, opts.seed, emulated)
    if problems is None:
        return SKIP
    return case_report.report(opts.case, problems)


if __name__ == "__main__":
    sys.exit(main())
