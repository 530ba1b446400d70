#!/usr/bin/env python3
"""Checks that a copy in place that stops part-way loses nothing.

Where the output cannot take the exchange file's place by a rename (the
exchange file is a link, or the system refuses the rename), the command
copies it over JWC_TEMP.TXT. Before it writes there, it holds the whole
output in memory and writes the drawing it read into its journal
JWC_TEMP.JNL, on the disk; it removes the journal and the work file once
the copy is on the disk, and a run that finds a journal undoes the copy
that stopped before anything else. Each case runs the Linux build in scratch folders
of its own, most under strace, which fails, holds or kills chosen calls:

  write_fails_mid_copy
                  the first, a middle or the last write of the copy, its
                  cut or its sync fails (EIO), through a link and with the
                  rename refused: status 255, the input written back, the
                  output kept in the work file, no journal; the next run is
                  an ordinary one
  killed_mid_copy SIGKILL at the first, a middle or the last write of the
                  scan, at a write and the sync of the journal, at the
                  first, a middle or the last write of the copy and at its
                  cut: the next run, with no step of the user's, gives the
                  output of the drawing and leaves no file of the command's;
                  where the host has written its next drawing in between,
                  the output of that drawing
  folder_sync_fails
                  the sync of the folder fails (EIO): at the start, the run
                  refuses with nothing changed; after the rename over the
                  exchange file, it says so (status 255) though the output
                  stands there; before the copy in place, it stops with the
                  drawing whole and the output in the work file
  work_file_unreadable
                  the first read of the work file fails: status 255, the
                  exchange file as it was, the work file kept, no journal
  things_at_the_exchange_name
                  a pipe, a link to a pipe, a socket, links to /dev/zero and
                  /dev/null under JWC_TEMP.TXT: refused, no work file made,
                  the thing as it was; no run hangs
  exchange_file_swapped_after_the_count
                  another drawing renamed over JWC_TEMP.TXT once the count
                  has read to its end: the run annotates what it counted
  exchange_file_swapped_for_a_link
                  the exchange file renamed aside and a link to an outside
                  file put under its name once the count has read to its
                  end: the copy in place writes only into the file it read,
                  so the run refuses (status 255) and the outside file stays
                  as it was
  file_size_limit a file size limit (RLIMIT_FSIZE) below the output's size,
                  met by the scan (status 1, the exchange file as it was)
                  or, lowered while the run copies, by the copy in place
                  (status 255, the input written back); never a death by
                  SIGXFSZ
  leftover_swapped_before_its_removal
                  a link to another program's file renamed over the work
                  file an earlier run left, while strace holds the run after
                  its first look at the leftover: the link and the file
                  stay, the run refuses. (Linux has no unlink of a checked
                  descriptor: the moment between the last look and the
                  unlink stays open, as docs/how-a-run-works.md says.)

Figures (what each run gave and left) are printed for the reader; the
checks are on the statuses, the messages and what the folder holds. Every
case needs the Linux build and strace; elsewhere it skips with a reason.

  copy_in_place.py --binary ELLFOCI [--emulator CMD] CASE
  copy_in_place.py --list
"""
import os
import re
import resource
import shutil
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import case_report  # noqa: E402
from case_files import EXCHANGE, SKIP, WORK, drawing, read, write  # noqa: E402
import run_binary  # noqa: E402

TARGET = "drawing.txt"  # what a linked exchange file leads to
DONE = (0, b"", b"")
CANNOT_WRITE_EXCHANGE = (255, b"", b"Cannot write file: JWC_TEMP.TXT \n")
CANNOT_READ_WORK = (255, b"", b"Cannot read file: JWC_TEMP.$$$ \n")
CANNOT_WRITE_WORK = (1, b"", b"Cannot write file: JWC_TEMP.$$$ \n")
REFUSED_WORK = (255, b"", b"Cannot open file: JWC_TEMP.$$$ \n")
REFUSED_EXCHANGE = (255, b"", b"Cannot open file: JWC_TEMP.TXT \n")
JOURNAL = "JWC_TEMP.JNL"
HOLD = "3s"  # how long strace holds a run still while the case acts
LINK = "through a link"
NO_RENAME = "with the rename refused"
PLAIN = "a plain file"  # the exchange file as the host writes it
RENAMES = ["?rename", "?renameat", "renameat2"]
# What strace says on the run's own stream about a path it was told.
TRACER_NOTE = re.compile(rb"strace: Requested path .* resolved into .*\n")
# A line of strace -f -y: the process, the call, its descriptor's path, the
# result.
TRACE_LINE = re.compile(r"^(\d+) +(\w+)\((?:\d+<([^>]*)>)?.*\) += (-?\d+)")


def look(path):
    """What stands at path, as a comparable value: a link's target, a pipe or
    a socket with its mode, a device, or a file's bytes and mode; None for
    nothing."""
    try:
        st = os.lstat(path)
    except FileNotFoundError:
        return None
    mode = stat.S_IMODE(st.st_mode)
    if stat.S_ISLNK(st.st_mode):
        return ("link", os.readlink(path))
    if stat.S_ISFIFO(st.st_mode):
        return ("pipe", mode)
    if stat.S_ISSOCK(st.st_mode):
        return ("socket", mode)
    if stat.S_ISCHR(st.st_mode):
        return ("device", st.st_rdev)
    if stat.S_ISDIR(st.st_mode):
        return ("folder", sorted(os.listdir(path)))
    return ("file", read(path), mode)


def contents(folder):
    return {name: look(os.path.join(folder, name)) for name in sorted(os.listdir(folder))}


def common_head(a, b):
    """How many first bytes a and b share."""
    lo, hi = 0, min(len(a), len(b))
    while lo < hi:
        mid = (lo + hi + 1) // 2
        if a[:mid] == b[:mid]:
            lo = mid
        else:
            hi = mid - 1
    return lo


def output_over_input(data, exchange, output):
    """Whether data is the output's first k bytes written over the input, for
    some 0 < k < the output's length: a copy stopped part-way."""
    if data in (exchange, output):
        return False
    head = common_head(data, output)
    if len(data) > len(exchange):
        return head == len(data)
    if len(data) != len(exchange):
        return False
    tail = common_head(data[::-1], exchange[::-1])
    return 0 < max(len(data) - tail, 1) <= head


def what(data, exchange, output):
    """What bytes found in a file are, for the figures."""
    if data is None:
        return "gone"
    if data == b"":
        return "empty"
    if data == exchange:
        return "the input"
    if data == output:
        return "the output"
    if output.startswith(data):
        return "the output's first %d bytes" % len(data)
    if output_over_input(data, exchange, output):
        return "part output (%d bytes), part input" % common_head(data, output)
    return "%d bytes, neither" % len(data)


def shown(result):
    if result == ("hung",):
        return "hung"
    status, out, err = result
    said = " %r" % err.decode(errors="replace") if err else ""
    if status < 0:
        return "killed by signal %d%s" % (-status, said)
    return "status %d%s" % (status, said)


def bytes_of(entry):
    return entry[1] if entry is not None and entry[0] == "file" else None


def mode_of(entry):
    return "mode %o" % entry[2] if entry is not None and entry[0] == "file" else "no file"


def files_left(held, work, exchange, output):
    """What a run left, for the figures and the problems: the exchange file
    (through held) and the work file with its mode."""
    return "exchange file %s; work file %s, %s" % (
        what(read(held), exchange, output), what(bytes_of(work), exchange, output), mode_of(work))


def failed_keeping_all(result, wanted, held, files, way, exchange, output):
    """Whether the run failed as wanted and lost nothing: the input still in
    the exchange file, the whole output in the work file, and no other name
    in the folder: no journal."""
    work = files.get(WORK)
    return (result == wanted and read(held) == exchange and
            sorted(files) == names_after(way, True) and bytes_of(work) == output)


def strace(log, paths, calls, injects=()):
    """The strace command line that traces calls on paths (the paths of
    their descriptors, -y, or the names they are given) into log and makes
    the injections. The leak checker of a sanitizer build cannot work under
    a tracer; the other checks stay."""
    asan = os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    command = ["env", "ASAN_OPTIONS=" + asan.lstrip(":"), "strace", "-f", "-qq", "-y", "-o", log,
               "-e", "trace=" + ",".join(calls)]
    for path in paths:
        command += ["-P", path]
    for inject in injects:
        command += ["-e", "inject=" + inject]
    return command


def traced_calls(log):
    """[(call, path of its descriptor or None, result)] as the log holds them
    in order; a call that did not return is not there."""
    found = []
    with open(log, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = TRACE_LINE.match(line)
            if m:
                found.append((m.group(2), m.group(3), int(m.group(4))))
    return found


def whens(calls, call, path):
    """strace's `when` numbers (among the calls of that name) of each call on
    path."""
    same = [p for c, p, _ in calls if c == call]
    return [n + 1 for n, p in enumerate(same) if p == path]


class Runner:
    def __init__(self, binary):
        self.binary = binary

    def start(self, folder, wrapper=(), preexec_fn=None):
        return subprocess.Popen(run_binary.command_line(self.binary, "", [], wrapper),
                                cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, preexec_fn=preexec_fn)

    def finish(self, proc, timeout=120, log=None):
        """(status, stdout, stderr), the status negative for a run killed by a
        signal; ("hung",) after the timeout, the run (and the processes its
        strace log names) killed by id."""
        try:
            out, err = proc.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            for pid in traced_pids(log):
                kill_quietly(pid)
            kill_quietly(proc.pid)
            proc.communicate()
            return ("hung",)
        status = proc.returncode if proc.returncode < 0 else proc.returncode & 0xFF
        return (status, run_binary.fold(self.binary, out),
                run_binary.without_reasons(TRACER_NOTE.sub(b"", run_binary.fold(self.binary, err))))

    def run(self, folder, wrapper=(), preexec_fn=None, timeout=120, log=None):
        return self.finish(self.start(folder, wrapper, preexec_fn), timeout, log)

    def output_of(self, exchange):
        """What a plain run makes of exchange, in a folder of its own. Fails
        unless the run ends well."""
        with tempfile.TemporaryDirectory(prefix="ellfoci-copy-") as folder:
            write(os.path.join(folder, EXCHANGE), exchange)
            result = self.run(folder)
            files = contents(folder)
        if result != DONE or list(files) != [EXCHANGE]:
            raise SystemExit("FAIL: a plain run gave %s and left %s" % (shown(result), list(files)))
        return bytes_of(files[EXCHANGE])


def traced_pids(log):
    if log is None or not os.path.exists(log):
        return []
    with open(log, encoding="utf-8", errors="replace") as f:
        return sorted(set(int(line.split()[0]) for line in f if line[:1].isdigit()))


def kill_quietly(pid):
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def held_process(log, calls):
    """The process that strace holds still at the end of its log, or None:
    the last line is a call marked DELAYED (held after it) or, not yet
    ended by a newline, a call of calls that has not returned (held before
    it)."""
    try:
        with open(log, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except FileNotFoundError:
        return None
    if text.endswith("\n"):
        last = text[:-1].rsplit("\n", 1)[-1]
        held = "(DELAYED)" in last
    else:
        last = text.rsplit("\n", 1)[-1]
        m = re.match(r"\d+ +(\w+)\(", last)
        held = m is not None and m.group(1) in calls
    return int(last.split()[0]) if held else None


def still_held(pid, log, calls):
    """Whether the run still stands at the held call: stopped by its tracer,
    nothing traced since."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return False
    return state == "t" and held_process(log, calls) == pid


def hold_and_act(runner, folder, wrapper, log, act, calls=()):
    """Starts a run under wrapper, whose strace holds it still at one call
    (delay_exit, or delay_enter on one of calls); while it is held, calls
    act(pid) with the run's process. Returns (result, None) or (result, why
    the case could not act in time)."""
    proc = runner.start(folder, wrapper)
    deadline = time.monotonic() + 120
    pid = None
    while pid is None and proc.poll() is None and time.monotonic() < deadline:
        pid = held_process(log, calls)
        time.sleep(0.001)
    if pid is None:
        return runner.finish(proc, log=log), "the run was never held at the call"
    act(pid)
    late = None if still_held(pid, log, calls) else "the run went on before the case had acted"
    return runner.finish(proc, log=log), late


def set_up(folder, way, data):
    """Writes data as the drawing in folder, so that the copy-back comes to
    a copy in place the given way; returns the path that holds its bytes."""
    if way == LINK:
        write(os.path.join(folder, TARGET), data)
        os.symlink(TARGET, os.path.join(folder, EXCHANGE))
        return os.path.join(folder, TARGET)
    write(os.path.join(folder, EXCHANGE), data)
    return os.path.join(folder, EXCHANGE)


def copy_trace(log, folder, way, calls, injects=()):
    """strace on the exchange file's bytes, the work file and the journal
    (by descriptor and by name), with the rename refused for NO_RENAME."""
    real = os.path.realpath(folder)
    held = os.path.join(real, TARGET if way == LINK else EXCHANGE)
    paths = [held, os.path.join(real, WORK), WORK, os.path.join(real, JOURNAL), JOURNAL]
    if way == NO_RENAME:
        calls = list(calls) + RENAMES
        injects = list(injects) + [",".join(RENAMES) + ":error=EPERM"]
    return strace(log, paths, calls, injects)


def planned_calls(runner, way, exchange, output, calls):
    """The calls of a whole traced run with no fault, for the `when` of a
    fault: (calls, the exchange file's descriptor path, the work file's) or
    a problem."""
    with tempfile.TemporaryDirectory(prefix="ellfoci-copy-plan-") as folder:
        held = set_up(folder, way, exchange)
        log = folder + ".trace"
        try:
            result = runner.run(folder, copy_trace(log, folder, way, calls), log=log)
            calls_seen = traced_calls(log)
        finally:
            if os.path.exists(log):
                os.remove(log)
        if result != DONE or read(held) != output:
            return "a traced run %s with no fault gave %s, the exchange file %s" % (
                way, shown(result), what(read(held), exchange, output))
        return calls_seen, os.path.realpath(held), os.path.join(os.path.realpath(folder), WORK)


def traced_run(runner, folder, way, calls, injects):
    """A run in folder under copy_trace; (result, the calls it made)."""
    log = folder + ".trace"
    try:
        result = runner.run(folder, copy_trace(log, folder, way, calls, injects), log=log)
        with open(log, encoding="utf-8", errors="replace") as f:
            return result, traced_calls(log), f.read()
    finally:
        if os.path.exists(log):
            os.remove(log)


def pick(whens_found, which):
    return {"first": whens_found[0], "middle": whens_found[len(whens_found) // 2],
            "last": whens_found[-1]}[which]


def names_after(way, with_work):
    names = [EXCHANGE] + ([TARGET] if way == LINK else []) + ([WORK] if with_work else [])
    return sorted(names)


def next_run_is_ordinary(runner, folder, way, held, want):
    """The next run: status 0, the work file gone, want in the exchange
    file. Returns (problems, figure)."""
    result = runner.run(folder)
    files = contents(folder)
    got = read(held) if os.path.exists(held) else None
    figure = "next run: %s, the exchange file %s" % (
        shown(result), "as expected" if got == want else "%s bytes, not" % (
            "no" if got is None else len(got)))
    if result != DONE or sorted(files) != names_after(way, False) or got != want:
        return ["the next run gave %s and left %s, the exchange file %s" % (
            shown(result), sorted(files), "as expected" if got == want else "not")], figure
    return [], figure


# Each row: how the copy in place comes, the call that fails on the exchange
# file, and which of its calls there.
WRITE_FAULTS = [
    (LINK, "write", "first"),
    (LINK, "write", "middle"),
    (LINK, "write", "last"),
    (LINK, "ftruncate", "first"),
    (LINK, "fsync", "first"),
    (NO_RENAME, "write", "middle"),
]


def write_fails_mid_copy(runner):
    exchange = drawing(6011, 50)
    output = runner.output_of(exchange)
    problems = []
    for way, call, which in WRITE_FAULTS:
        row = "%s %s, %s" % (which, call, way)
        plan = planned_calls(runner, way, exchange, output, [call])
        if isinstance(plan, str):
            problems.append("%s: %s" % (row, plan))
            continue
        calls, held_path, _ = plan
        found = whens(calls, call, held_path)
        if not found:
            problems.append("%s: the copy in place makes no %s on the exchange file" % (row, call))
            continue
        when = pick(found, which)
        with tempfile.TemporaryDirectory(prefix="ellfoci-copy-eio-") as folder:
            held = set_up(folder, way, exchange)
            result, _, log = traced_run(runner, folder, way, [call],
                                        ["%s:error=EIO:when=%d" % (call, when)])
            files = contents(folder)
            work = files.get(WORK)
            figure = "%-38s %s; %s" % (
                "EIO at %s %d of %d, %s:" % (call, found.index(when) + 1, len(found), way),
                shown(result), files_left(held, work, exchange, output))
            if "(INJECTED)" not in log:
                problems.append("%s: the fault never came" % row)
            if not failed_keeping_all(result, CANNOT_WRITE_EXCHANGE, held, files, way, exchange,
                                      output):
                problems.append("%s: the run gave %s; %s"
                                % (row, shown(result), files_left(held, work, exchange, output)))
            more, next_figure = next_run_is_ordinary(runner, folder, way, held, output)
            problems += ["%s: %s" % (row, p) for p in more]
            print("%s; %s" % (figure, next_figure))
    return problems


# Each row: where the kill comes: the call, on the work file during the
# scan, on the journal or on the exchange file, and which of them.
KILLS = [
    ("write", WORK, "first"),
    ("write", WORK, "middle"),
    ("write", WORK, "last"),
    ("write", JOURNAL, "first"),
    ("fsync", JOURNAL, "first"),
    ("write", EXCHANGE, "first"),
    ("write", EXCHANGE, "middle"),
    ("write", EXCHANGE, "last"),
    ("ftruncate", EXCHANGE, "first"),
]
NEXT_DRAWING = drawing(3011, 20)


def killed_mid_copy(runner):
    exchange = drawing(6011, 50)
    output = runner.output_of(exchange)
    next_output = runner.output_of(NEXT_DRAWING)
    problems = []
    for call, name, which in KILLS:
        plan = planned_calls(runner, LINK, exchange, output, [call])
        if isinstance(plan, str):
            return [plan]
        calls, held_path, work_path = plan
        path = {EXCHANGE: held_path, WORK: work_path}.get(
            name, os.path.join(os.path.dirname(work_path), name))
        found = whens(calls, call, path)
        for host_writes in (False, True):
            row = "SIGKILL at the %s %s of %s%s" % (
                which, call, name, ", then the host's next drawing" if host_writes else "")
            if len(found) < (3 if which == "middle" else 1):
                problems.append("%s: the copy in place makes %d %s(s) there: no %s one to stop at"
                                % (row, len(found), call, which))
                break
            when = pick(found, which)
            with tempfile.TemporaryDirectory(prefix="ellfoci-copy-kill-") as folder:
                held = set_up(folder, LINK, exchange)
                result, _, _ = traced_run(runner, folder, LINK, [call],
                                          ["%s:signal=SIGKILL:when=%d" % (call, when)])
                left = contents(folder)
                work = left.get(WORK)
                print("%-44s %s; %s; journal %s" % (
                    "SIGKILL at %s %d of %d on %s:" % (call, found.index(when) + 1, len(found),
                                                       name),
                    shown(result), files_left(held, work, exchange, output),
                    "left" if JOURNAL in left else "none"))
                if result[0] != -signal.SIGKILL:
                    problems.append("%s: the kill never came; the run gave %s"
                                    % (row, shown(result)))
                    continue
                if name != WORK and bytes_of(work) != output:
                    problems.append("%s: the work file is %s, not the output"
                                    % (row, what(bytes_of(work), exchange, output)))
                if host_writes:
                    write(held, NEXT_DRAWING)
                more, figure = next_run_is_ordinary(runner, folder, LINK, held,
                                                    next_output if host_writes else output)
                problems += ["%s: %s" % (row, p) for p in more]
                print("  " + figure)
    return problems


# Each row: how the output goes, which sync of the folder fails, what the
# run gives, and what the exchange file then holds: "input" or "output".
FOLDER_SYNCS = [
    (PLAIN, 1, REFUSED_WORK, "input"),
    (PLAIN, 2, CANNOT_WRITE_EXCHANGE, "output"),
    (LINK, 2, (255, b"", b"Cannot write file: JWC_TEMP.JNL \n"), "input"),
]


def folder_sync_fails(runner):
    exchange = drawing(6011, 50)
    output = runner.output_of(exchange)
    output2 = runner.output_of(output)
    problems = []
    for way, when, wanted, holds in FOLDER_SYNCS:
        row = "EIO at the folder's sync %d, %s" % (when, way)
        with tempfile.TemporaryDirectory(prefix="ellfoci-copy-dirsync-") as folder:
            held = set_up(folder, way, exchange)
            log = folder + ".trace"
            try:
                wrapper = strace(log, [os.path.realpath(folder)], ["fsync"],
                                 ["fsync:error=EIO:when=%d" % when])
                result = runner.run(folder, wrapper, log=log)
                with open(log, encoding="utf-8", errors="replace") as f:
                    injected = "(INJECTED)" in f.read()
            finally:
                if os.path.exists(log):
                    os.remove(log)
            files = contents(folder)
            want = exchange if holds == "input" else output
            print("%-42s %s; the exchange file %s; the folder holds %s" % (
                row + ":", shown(result), what(read(held), exchange, output), sorted(files)))
            if not injected:
                problems.append("%s: the fault never came" % row)
            if result != wanted or read(held) != want:
                problems.append("%s: the run gave %s, the exchange file %s" % (
                    row, shown(result), what(read(held), exchange, output)))
            if JOURNAL in files:
                problems.append("%s: the journal is left" % row)
            more, figure = next_run_is_ordinary(runner, folder, way, held,
                                                output if holds == "input" else output2)
            problems += ["%s: %s" % (row, p) for p in more]
            print("  " + figure)
    return problems


def work_file_unreadable(runner):
    exchange = drawing(6011, 50)
    output = runner.output_of(exchange)
    problems = []
    for way in (LINK, NO_RENAME):
        plan = planned_calls(runner, way, exchange, output, ["read", "?pread64"])
        if isinstance(plan, str):
            problems.append("%s: %s" % (way, plan))
            continue
        calls, _, work_path = plan
        reads = [c for c, p, _ in calls if p == work_path and c in ("read", "pread64")]
        if not reads:
            problems.append("%s: the copy in place never reads the work file" % way)
            continue
        call = reads[0]
        when = whens(calls, call, work_path)[0]
        with tempfile.TemporaryDirectory(prefix="ellfoci-copy-unreadable-") as folder:
            held = set_up(folder, way, exchange)
            result, _, log = traced_run(runner, folder, way, [call],
                                        ["%s:error=EIO:when=%d" % (call, when)])
            files = contents(folder)
            work = files.get(WORK)
            print("%-30s %s; %s" % ("EIO at the first %s, %s:" % (call, way), shown(result),
                                    files_left(held, work, exchange, output)))
            if "(INJECTED)" not in log:
                problems.append("%s: the fault never came" % way)
            if not failed_keeping_all(result, CANNOT_READ_WORK, held, files, way, exchange, output):
                problems.append("%s: the run gave %s; %s"
                                % (way, shown(result), files_left(held, work, exchange, output)))
    return problems


def make_socket(path):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        s.bind(path)
    finally:
        s.close()


def things_at_the_exchange_name(runner):
    problems = []
    with tempfile.TemporaryDirectory(prefix="ellfoci-copy-outside-") as outside:
        pipe = os.path.join(outside, "pipe")
        os.mkfifo(pipe)
        kinds = [
            ("a pipe", os.mkfifo),
            ("a link to a pipe", lambda e: os.symlink(pipe, e)),
            ("a socket", make_socket),
            ("a link to /dev/zero", lambda e: os.symlink("/dev/zero", e)),
            ("a link to /dev/null", lambda e: os.symlink("/dev/null", e)),
        ]
        for name, make in kinds:
            with tempfile.TemporaryDirectory(prefix="ellfoci-copy-thing-") as folder:
                exchange = os.path.join(folder, EXCHANGE)
                make(exchange)
                before = (look(exchange), look(pipe))
                result = runner.run(folder, timeout=10)
                after = (look(exchange), look(pipe))
                names = sorted(os.listdir(folder))
            ok = result == REFUSED_EXCHANGE and names == [EXCHANGE] and after == before
            print("%-22s %s; the folder holds %s; the thing %s" % (
                name + ":", shown(result), names, "as it was" if after == before else "changed"))
            if not ok:
                problems.append("%s: the run gave %s, left %s, the thing %s" % (
                    name, shown(result), names, "stayed" if after == before else "changed"))
    return problems


def read_that_ends_the_count(runner, folder, counted, log):
    """Runs the command, tracing its reads, on counted as the exchange file
    in folder, then empties the folder. Returns (the number of the traced
    read that ends the count, None), or (None, the problem) where the run
    did not end well or never read the exchange file to its end."""
    exchange = os.path.join(folder, EXCHANGE)
    real = os.path.join(os.path.realpath(folder), EXCHANGE)
    write(exchange, counted)
    if runner.run(folder, strace(log, [real], ["read"]), log=log) != DONE:
        return None, "a traced run with nothing swapped did not end well"
    total, end = 0, None
    for n, (_, path, got) in enumerate(traced_calls(log)):
        total += max(got, 0) if path == real else 0
        if total >= len(counted):
            end = n + 1
            break
    os.remove(log)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    if end is None:
        return None, "the run never read the exchange file to its end"
    return end, None


def exchange_file_swapped_after_the_count(runner):
    counted = drawing(6011, 50)
    other = drawing(3000, 7)
    output, other_output = runner.output_of(counted), runner.output_of(other)
    with tempfile.TemporaryDirectory(prefix="ellfoci-copy-swap-") as folder:
        exchange = os.path.join(folder, EXCHANGE)
        real = os.path.join(os.path.realpath(folder), EXCHANGE)
        log = folder + ".trace"
        try:
            end, problem = read_that_ends_the_count(runner, folder, counted, log)
            if problem:
                return [problem]
            write(exchange, counted)
            write(os.path.join(folder, "other.txt"), other)
            wrapper = strace(log, [real], ["read"], ["read:delay_exit=%s:when=%d" % (HOLD, end)])
            result, late = hold_and_act(runner, folder, wrapper, log, lambda pid: os.rename(
                os.path.join(folder, "other.txt"), exchange))
            files = contents(folder)
        finally:
            if os.path.exists(log):
                os.remove(log)
    got = bytes_of(files.get(EXCHANGE))
    kind = ("the output of the drawing it counted" if got == output else
            "the output of the other drawing" if got == other_output else "neither output")
    print("the other drawing renamed in at the read that ended the count (read %d): %s; the "
          "exchange file %s" % (end, shown(result), kind))
    if late:
        return [late]
    if result != DONE or list(files) != [EXCHANGE] or got != output:
        return ["the run gave %s, left %s, the exchange file %s" % (shown(result), list(files),
                                                                     kind)]
    return []


def exchange_file_swapped_for_a_link(runner):
    counted = drawing(6011, 50)
    outside_data = b"another program's file\r\n"
    with tempfile.TemporaryDirectory(prefix="ellfoci-copy-link-swap-") as folder, \
            tempfile.TemporaryDirectory(prefix="ellfoci-copy-outside-") as outside:
        exchange = os.path.join(folder, EXCHANGE)
        real = os.path.join(os.path.realpath(folder), EXCHANGE)
        victim = os.path.join(outside, "victim.txt")
        log = folder + ".trace"
        try:
            end, problem = read_that_ends_the_count(runner, folder, counted, log)
            if problem:
                return [problem]
            write(exchange, counted)
            write(victim, outside_data)

            def swap(pid):
                # The drawing goes aside; a link to another program's file
                # takes its name, so that only a copy in place could go on.
                os.rename(exchange, os.path.join(folder, "aside.txt"))
                os.symlink(victim, exchange)

            wrapper = strace(log, [real], ["read"], ["read:delay_exit=%s:when=%d" % (HOLD, end)])
            result, late = hold_and_act(runner, folder, wrapper, log, swap)
            files = contents(folder)
        finally:
            if os.path.exists(log):
                os.remove(log)
        victim_after = read(victim)
    print("the exchange file swapped for a link to an outside file after the count: %s; the "
          "outside file %s; the folder holds %s" % (
              shown(result), "as it was" if victim_after == outside_data else "WRITTEN",
              sorted(files)))
    if late:
        return [late]
    problems = []
    if result != REFUSED_EXCHANGE:
        problems.append("the run gave %s" % shown(result))
    if victim_after != outside_data:
        problems.append("the outside file was written")
    if bytes_of(files.get("aside.txt")) != counted or WORK not in files or JOURNAL in files:
        problems.append("the folder holds %s" % sorted(files))
    return problems


def limited(size):
    """A preexec_fn: the file size limit at size, SIGXFSZ as the host leaves
    it (its default)."""
    def apply():
        signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
    return apply


def size_limit_at_the_scan(runner, exchange, output):
    limit = (len(exchange) + len(output)) // 2
    with tempfile.TemporaryDirectory(prefix="ellfoci-copy-fsize-") as folder:
        held = os.path.join(folder, EXCHANGE)
        write(held, exchange)
        result = runner.run(folder, preexec_fn=limited(limit))
        work = bytes_of(look(os.path.join(folder, WORK)))
        print("a limit of %d bytes (input %d, output %d), at the scan: %s; exchange file %s; "
              "work file %s" % (limit, len(exchange), len(output), shown(result),
                                what(read(held), exchange, output), what(work, exchange, output)))
        problems = []
        if (result != CANNOT_WRITE_WORK or read(held) != exchange or work is None or
                work == output or not output.startswith(work)):
            problems.append("at the scan: the run gave %s; the exchange file %s, the work file %s"
                            % (shown(result), what(read(held), exchange, output),
                               what(work, exchange, output)))
        more, figure = next_run_is_ordinary(runner, folder, PLAIN, held, output)
        print("  " + figure)
        return problems + ["at the scan: " + p for p in more]


def size_limit_at_the_copy(runner, exchange, output):
    # The scan writes the work file as long as the copy will be: the limit
    # can only come between them, lowered on the running process once the
    # copy has written its first block. Room for the input to go back.
    limit = (len(exchange) + len(output)) // 2
    with tempfile.TemporaryDirectory(prefix="ellfoci-copy-fsize-") as folder:
        held = set_up(folder, LINK, exchange)
        log = folder + ".trace"
        wrapper = strace(log, [os.path.realpath(held)], ["write"],
                         ["write:delay_exit=%s:when=1" % HOLD])
        try:
            result, late = hold_and_act(runner, folder, wrapper, log, lambda pid: resource.prlimit(
                pid, resource.RLIMIT_FSIZE, (limit, limit)))
        finally:
            if os.path.exists(log):
                os.remove(log)
        files = contents(folder)
        work = files.get(WORK)
        print("a limit of %d bytes set after the copy's first write: %s; %s"
              % (limit, shown(result), files_left(held, work, exchange, output)))
        if late:
            return ["at the copy in place: " + late]
        problems = []
        if not failed_keeping_all(result, CANNOT_WRITE_EXCHANGE, held, files, LINK, exchange,
                                  output):
            problems.append("at the copy in place: the run gave %s; %s"
                            % (shown(result), files_left(held, work, exchange, output)))
        more, figure = next_run_is_ordinary(runner, folder, LINK, held, output)
        print("  " + figure)
        return problems + ["at the copy in place: " + p for p in more]


def file_size_limit(runner):
    exchange = drawing(6011, 50)
    output = runner.output_of(exchange)
    return (size_limit_at_the_scan(runner, exchange, output) +
            size_limit_at_the_copy(runner, exchange, output))


# Each row: where strace holds the run while a link to another program's
# file is renamed over the leftover.
SWAP_WINDOWS = [
    ("after the first look at it", "newfstatat", "delay_exit"),
]


def leftover_swapped_before_its_removal(runner):
    exchange = drawing(100, 10)
    problems = []
    with tempfile.TemporaryDirectory(prefix="ellfoci-copy-outside-") as outside:
        victim = os.path.join(outside, "victim.txt")
        for window, calls, delay in SWAP_WINDOWS:
            write(victim, b"another program's data\r\n")
            with tempfile.TemporaryDirectory(prefix="ellfoci-copy-leftover-") as folder:
                write(os.path.join(folder, EXCHANGE), exchange)
                work = os.path.join(folder, WORK)
                write(work, b"left by an earlier run\r\n")
                os.symlink(victim, os.path.join(folder, "planted"))
                log = folder + ".trace"
                wrapper = strace(log, [os.path.join(os.path.realpath(folder), WORK), WORK],
                                 calls.split(","),
                                 ["%s:%s=%s:when=1" % (calls, delay, HOLD)])
                try:
                    result, late = hold_and_act(
                        runner, folder, wrapper, log,
                        lambda pid: os.rename(os.path.join(folder, "planted"), work),
                        [c.lstrip("?") for c in calls.split(",")])
                finally:
                    if os.path.exists(log):
                        os.remove(log)
                files = contents(folder)
            row = "swapped %s" % window
            print("%-36s %s; under the work file's name %s; the other file %s" % (
                row + ":", shown(result), files.get(WORK),
                "as it was" if read(victim) == b"another program's data\r\n" else "changed"))
            if late:
                problems.append("%s: %s" % (row, late))
            elif (result != REFUSED_WORK or files.get(WORK) != ("link", victim) or
                    bytes_of(files.get(EXCHANGE)) != exchange or
                    read(victim) != b"another program's data\r\n" or
                    sorted(os.listdir(outside)) != ["victim.txt"]):
                problems.append("%s: the run gave %s; under the work file's name %s, the exchange "
                                "file %s" % (row, shown(result), files.get(WORK),
                                             "as it was" if bytes_of(files.get(EXCHANGE)) ==
                                             exchange else "changed"))
    return problems


CASES = {
    "write_fails_mid_copy": write_fails_mid_copy,
    "killed_mid_copy": killed_mid_copy,
    "folder_sync_fails": folder_sync_fails,
    "work_file_unreadable": work_file_unreadable,
    "things_at_the_exchange_name": things_at_the_exchange_name,
    "exchange_file_swapped_after_the_count": exchange_file_swapped_after_the_count,
    "exchange_file_swapped_for_a_link": exchange_file_swapped_for_a_link,
    "file_size_limit": file_size_limit,
    "leftover_swapped_before_its_removal": leftover_swapped_before_its_removal,
}


def why_not_here(emulator):
    """Why the cases cannot run here, or None."""
    if run_binary.emulator_list(emulator):
        return ("needs the Linux build: under Wine a link is no link, and strace sees no "
                "Windows call")
    if shutil.which("strace") is None:
        return "needs strace (scripts/test.sh installs it)"
    probe = subprocess.run(["strace", "-qq", "-o", os.devnull, "true"], capture_output=True)
    if probe.returncode != 0:
        return "strace cannot trace here: " + probe.stderr.decode(errors="replace").strip()
    return None


def main():
    opts = case_report.read_options(CASES)
    if opts is None:
        return 0
    why_not = why_not_here(opts.emulator)
    if why_not is not None:
        print("skipped:", why_not)
        return SKIP
    return case_report.report(opts.case, CASES[opts.case](Runner(opts.binary)))


if __name__ == "__main__":
    sys.exit(main())
