#!/usr/bin/env python3
"""Checks runs whose exchange file another Windows program holds open.

While another program holds JWC_TEMP.TXT open without leave to delete it,
Windows refuses to rename the work file over it, and the run copies the
output in place instead. hold_file.exe, built beside the command, is that
other program: it opens the file for reading, sharing reading and writing
but not deletion, says "held", and keeps it for as long as it is told. Each
case runs the Windows build under Wine in scratch folders of its own:

  held_and_killed       the exchange file held for longer than the run, and
                        the run stopped with SIGKILL at seeded moments, 25
                        times, every other one counted from its first write
                        over the exchange file. Each stop leaves
                        JWC_TEMP.TXT the input or the whole output, or else
                        the journal JWC_TEMP.JNL beside it and the whole
                        output in JWC_TEMP.$$$. With the holder gone, the
                        next run ends well, with no step of the user's, and
                        leaves only JWC_TEMP.TXT: the output of the drawing
                        where it undid a stopped copy or found the input,
                        the output of the output where the first run had
                        finished
  holder_lets_go_soon   the holder lets go 300 ms after it holds the file:
                        the run waits for it and replaces the exchange file
                        in one step, so JWC_TEMP.TXT is a new file (another
                        inode) holding the whole output
  reader_lets_go_soon   the same with a holder that shares only reading,
                        for 700 ms: the run waits for it too and replaces
                        the exchange file in one step
  holder_keeps_it       the holder keeps the file for 5 s: the run copies
                        the output in place (the same inode), ends well and
                        removes the work file and its journal

Figures (where the kills landed, what the next runs did, how long the runs
took) are printed for the reader; the checks are on what the folder holds
and what the runs report. Natively there is no Windows program to hold the
file: every case skips with the reason.

  held_exchange_file.py --binary ELLFOCI.EXE [--emulator CMD] [--seed N] CASE
  held_exchange_file.py --list
"""
import collections
import os
import random
import select
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
import case_report  # noqa: E402
from case_files import EXCHANGE, SKIP, WORK, drawing, write  # noqa: E402
import run_binary  # noqa: E402
from whole_exchange_file import Runner, clear, contents  # noqa: E402

ENDED_WELL = (0, b"", b"")
JOURNAL = "JWC_TEMP.JNL"
HOLDER = "hold_file.exe"
# Longer than any run takes, and short enough that a hung run fails the
# case rather than the whole suite's timeout.
HUNG_AFTER = 60


def changed_at(path):
    """When the file at path last changed, or None for no file."""
    try:
        return os.stat(path).st_mtime_ns
    except FileNotFoundError:
        return None


class Holder:
    """hold_file.exe holding EXCHANGE in folder for ms milliseconds, sharing
    what `shares` says (hold_file's third argument), started and seen to
    hold it. end() stops it, by its own process, if it still runs, and waits
    for it."""

    def __init__(self, holder, emulator, folder, ms, shares):
        self.proc = subprocess.Popen(
            run_binary.emulator_list(emulator) + [holder, EXCHANGE, str(ms), shares], cwd=folder,
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        ready, _, _ = select.select([self.proc.stdout], [], [], HUNG_AFTER)
        line = self.proc.stdout.readline() if ready else b""
        if line.strip() != b"held":
            self.end()
            raise SystemExit("FAIL: %s did not hold %s: %r, status %s, %r"
                             % (holder, EXCHANGE, line, self.proc.returncode, self.err))

    def holds(self):
        return self.proc.poll() is None

    def end(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
        _, self.err = self.proc.communicate(timeout=HUNG_AFTER)


class HeldRunner(Runner):
    def __init__(self, binary, emulator, holder):
        super().__init__(binary, emulator)
        self.holder = holder

    def hold(self, folder, ms, shares):
        return Holder(self.holder, self.emulator, folder, ms, shares)

    def finish(self, proc):
        """As Runner.finish, but a run that does not end is stopped and
        reported as ("hung",)."""
        try:
            return super().finish(proc)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.communicate()
            return ("hung",)

    def held_run(self, folder, ms, kill=None, shares="read-write"):
        """A run while the exchange file is held for ms milliseconds,
        watched until it ends: (its result, its time, when it first changed
        the exchange file or None, whether the holder still held the file
        when the run ended). kill(elapsed, changed), asked as it runs, says
        when to stop it with SIGKILL; by default it runs to its end. The
        holder is gone afterwards."""
        path = os.path.join(folder, EXCHANGE)
        written = changed_at(path)
        holder = self.hold(folder, ms, shares)
        try:
            began = time.monotonic()
            proc = self.start(folder)
            changed, hung = None, False
            while proc.poll() is None:
                elapsed = time.monotonic() - began
                if changed is None and changed_at(path) != written:
                    changed = elapsed
                hung = elapsed > HUNG_AFTER
                if hung or kill is not None and kill(elapsed, changed):
                    proc.send_signal(signal.SIGKILL)
                    break
                time.sleep(0.0001)
            if hung:
                proc.communicate()
                result = ("hung",)
            else:
                result = self.finish(proc)
            took = time.monotonic() - began
            still_held = holder.holds()
        finally:
            holder.end()
        return result, took, changed, still_held


def at_moment(moment):
    """A kill moment for held_run: moment seconds after the start."""
    return lambda elapsed, changed: elapsed >= moment


def after_first_write(delay):
    """A kill moment for held_run: delay seconds after the run was seen to
    change the exchange file first."""
    return lambda elapsed, changed: changed is not None and elapsed >= changed + delay


def state_of(exchange, output, now):
    if now == exchange:
        return "the input"
    if now == output:
        return "the whole output"
    return "neither" if now is not None else "no exchange file"


def what_is_lost(found, state, output):
    """The problems with what a stopped run left (found, the folder's
    contents): the drawing or the whole output must stand in the exchange
    file, or else the journal beside it, with the whole output in the work
    file."""
    problems = []
    strays = [name for name in found if name not in (EXCHANGE, WORK, JOURNAL)]
    if strays:
        problems.append("the folder holds %s" % sorted(found))
    if state in ("neither", "no exchange file") and (
            JOURNAL not in found or found.get(WORK) != output):
        problems.append("the exchange file is %s without a journal and the whole output beside "
                        "it: the next run cannot bring it back" % (
                            "gone" if state != "neither" else
                            "neither the input nor the output"))
    return problems


def next_run(runner, folder, found, state, output, output2):
    """Runs again, the holder gone, on what a stopped run left (found), and
    says what the run did and the problems with it: it ends well, leaves
    only the exchange file, and that holds the output of the drawing, or of
    the output where the first run had finished (no journal left)."""
    result = runner.finish(runner.start(folder))
    after = contents(folder)
    finished = state == "the whole output" and JOURNAL not in found
    wanted = {EXCHANGE: output2 if finished else output}
    did = "undid the stopped copy" if JOURNAL in found else "ran"
    if result == ENDED_WELL and after == wanted:
        return did, []
    return did, ["the next run gave %r and left %s%s" % (
        result, sorted(after), "" if after.get(EXCHANGE) == wanted[EXCHANGE] else
        ", the exchange file not the output of the drawing")]


def held_and_killed(runner, seed):
    """Kills at seeded moments: every other one drawn over the time a held
    run takes, the others over the copy in place, counted from when the
    run is seen to change the exchange file first. (A run's start under
    Wine wanders by more than the few milliseconds that the copy takes, so
    a moment counted from the start would seldom fall into the copy.)"""
    exchange = drawing(4000, 20)
    output, _ = runner.output_of(exchange)
    output2, _ = runner.output_of(output)
    rounds = 25
    rng = random.Random(seed)
    problems = []
    with tempfile.TemporaryDirectory(prefix="ellfoci-held-") as folder:
        # Whole held runs, for the time one takes and when its copy in
        # place begins to write.
        times, changes = [], []
        for _ in range(3):
            clear(folder)
            write(os.path.join(folder, EXCHANGE), exchange)
            result, took, changed, _ = runner.held_run(folder, HUNG_AFTER * 1000)
            if result != ENDED_WELL or contents(folder) != {EXCHANGE: output}:
                return ["a held run gave %r and left %s" % (result, sorted(contents(folder)))]
            if changed is None:
                return ["a held run never changed the exchange file while it ran"]
            times.append(took)
            changes.append(changed)
        took, changed = statistics.median(times), statistics.median(changes)
        writes_for = took - changed
        left = collections.Counter()
        next_runs = collections.Counter()
        ended = 0
        for n in range(rounds):
            clear(folder)
            write(os.path.join(folder, EXCHANGE), exchange)
            if n % 2:
                moment = rng.uniform(0.0, took)
                was = "round %d, kill at %.1f ms of %.1f" % (n + 1, moment * 1000, took * 1000)
                kill = at_moment(moment)
            else:
                # Denser near the first write, where the copy itself is: it
                # is quick, and the sync and the end of the run take the
                # rest.
                delay = writes_for * rng.random() ** 2
                was = ("round %d, kill %.1f ms after the first write, of %.1f"
                       % (n + 1, delay * 1000, writes_for * 1000))
                kill = after_first_write(delay)
            status = runner.held_run(folder, int(took * 3000) + 5000, kill)[0][0]
            found = contents(folder)
            state = state_of(exchange, output, found.get(EXCHANGE))
            if status != -signal.SIGKILL:
                ended += 1
                if status != 0 or found != {EXCHANGE: output}:
                    problems.append("%s: the run ended on its own with %r and left %s, the "
                                    "exchange file %s" % (was, status, sorted(found), state))
                continue
            left["%s%s" % (state, ", the journal beside it" if JOURNAL in found else "")] += 1
            lost = what_is_lost(found, state, output)
            problems += ["%s: %s" % (was, problem) for problem in lost]
            if lost:
                continue
            did, wrong = next_run(runner, folder, found, state, output, output2)
            next_runs[did] += 1
            problems += ["%s, leaving %s: %s" % (was, state, problem) for problem in wrong]
    landed = rounds - ended
    print("seed %d; a held run takes about %.1f ms and first changes the exchange file at %.1f "
          "ms; %d of %d kills landed (the other runs ended on their own); they left %s; the "
          "next runs: %s"
          % (seed, took * 1000, changed * 1000, landed, rounds,
             ", ".join("%s %d times" % kv for kv in sorted(left.items())) or "nothing",
             ", ".join("%s %d times" % kv for kv in sorted(next_runs.items())) or "none"))
    if not problems and landed < rounds // 2:
        problems.append("only %d of %d kills landed: the runs end too soon to test"
                        % (landed, rounds))
    return problems


def held_for(ms, one_step, shares="read-write"):
    """The case of a holder that keeps the exchange file for ms milliseconds
    from just before the run starts, sharing what `shares` says: the run
    must end well and leave the whole output in the exchange file and no
    work file, put there in one step (a new file) when one_step, else copied
    into the file itself."""

    def case(runner, seed):
        del seed
        exchange = drawing(400, 20)
        output, _ = runner.output_of(exchange)
        with tempfile.TemporaryDirectory(prefix="ellfoci-held-for-") as folder:
            path = os.path.join(folder, EXCHANGE)
            write(path, exchange)
            before = os.stat(path).st_ino
            result, took, _, still_held = runner.held_run(folder, ms, shares=shares)
            after = contents(folder)
            renamed = EXCHANGE in after and os.stat(path).st_ino != before
        how = "in one step" if renamed else "in place"
        print("held for %d ms, sharing %s: the run took %.0f ms and gave %r, the output put %s; the holder "
              "%s when the run ended" % (ms, shares, took * 1000, result, how,
                                         "still held the file" if still_held else "had let go"))
        problems = []
        if result != ENDED_WELL:
            problems.append("the run gave %r" % (result,))
        if after != {EXCHANGE: output}:
            problems.append("the folder holds %s%s" % (sorted(after), "" if after.get(
                EXCHANGE) == output else ", the exchange file not the whole output"))
        if renamed != one_step:
            problems.append("the output was put %s, not %s"
                            % (how, "in one step" if one_step else "in place"))
        return problems

    return case


CASES = {
    "held_and_killed": held_and_killed,
    "holder_lets_go_soon": held_for(300, one_step=True),
    "reader_lets_go_soon": held_for(700, one_step=True, shares="read"),
    "holder_keeps_it": held_for(5000, one_step=False),
}


def main():
    opts = case_report.read_options(CASES, seed=25)
    if opts is None:
        return 0
    if not run_binary.emulator_list(opts.emulator):
        print("skipped: needs the Windows build under Wine, for another Windows program to "
              "hold the exchange file")
        return SKIP
    holder = os.path.join(os.path.dirname(os.path.abspath(opts.binary)), HOLDER)
    if not os.path.isfile(holder):
        return case_report.report(opts.case, ["no %s beside %s: build the hold_file target"
                                              % (HOLDER, opts.binary)])
    runner = HeldRunner(opts.binary, opts.emulator, holder)
    return case_report.report(opts.case, CASES[opts.case](runner, opts.seed))


if __name__ == "__main__":
    sys.exit(main())
