#!/usr/bin/env python3
"""Checks that the command touches only its own files, only in its folder.

Each case runs the real executable (through the emulator when one is given)
in scratch folders of its own, as a hostile but ordinary world would meet
it:

  things_at_the_work_name
                  whatever already stands under JWC_TEMP.$$$ that is not the
                  command's own leftover (a link to a file outside the
                  folder, a link to nothing, a second name of an outside
                  file, links to /dev/null and /dev/zero, a pipe, a folder):
                  the run refuses, and the outside file, the exchange file
                  and the thing itself stay as they were; no run hangs
  another_users_file
                  in a folder all may write (sticky, as /tmp), a file that
                  another user left under JWC_TEMP.$$$ for everyone to write:
                  refused, whether root or an ordinary user runs the command
                  (needs root to make the two users' files, and the Linux
                  build: under Wine every file shows as the running user's)
  unreadable_folder
                  a folder its user may enter but not read (mode 0311): its
                  entries cannot be taken to the disk, so the run refuses
                  before anything changes rather than leave where the output
                  stands after a power cut to chance (needs root to run as
                  an ordinary user; natively only)
  two_spellings_of_one_folder
                  two runs at once, one through the folder and one through
                  another path to it (a linked folder; under Wine another
                  drive letter): never a spliced exchange file
  read_only_exchange_file
                  an ordinary user's read-only exchange file, with the user
                  and then root running the command: refused at the end by
                  its mode, whoever runs, the exchange file as it was and
                  the output in the work file (needs root to run as an
                  ordinary user; natively only)
  standard_input_closed
                  a run started with no standard input, and (natively) a
                  refused run at level 2 so started: each ends as it would
                  with one, its report on standard output
  copy_in_place_without_room
                  the exchange file a link, so the output is copied in
                  place, on a disk with room for the input and one output
                  but not for the copy's growth: refused with the exchange
                  file as it was and the output in the work file (needs root
                  to mount a small file system, and the Linux build: under
                  Wine a link is no link)

  own_files_only.py --binary ELLFOCI [--emulator CMD] CASE
  own_files_only.py --list
"""
import os
import pwd
import shutil
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import case_report  # noqa: E402
from case_files import EXCHANGE, SKIP, WORK, hold_run_guard, mount_tmpfs, read, write  # noqa: E402
import run_binary  # noqa: E402

REFUSED = (255, b"", b"Cannot open file: JWC_TEMP.$$$ \n")
INPUT = b"# drawing\r\nlg3\r\nci 100 50 50 0 0 0.6 0\r\n"



def look(path):
    """What stands at path, as a comparable value: a link's target, a pipe, a
    folder, or a file's bytes; None for nothing."""
    try:
        st = os.lstat(path)
    except FileNotFoundError:
        return None
    if stat.S_ISLNK(st.st_mode):
        return ("link", os.readlink(path))
    if stat.S_ISFIFO(st.st_mode):
        return ("pipe",)
    if stat.S_ISDIR(st.st_mode):
        return ("folder", sorted(os.listdir(path)))
    if stat.S_ISCHR(st.st_mode):
        return ("device", st.st_rdev)
    return ("file", read(path), st.st_uid, st.st_nlink, stat.S_IMODE(st.st_mode))


class Runner:
    def __init__(self, binary, emulator):
        self.binary, self.emulator = binary, emulator
        self.emulated = bool(run_binary.emulator_list(emulator))

    def run(self, folder, as_user=None, timeout=30, args=(), stdin_closed=False):
        """(status, stdout, stderr), or ("hung",) after the timeout."""
        if stdin_closed:
            proc = subprocess.run(run_binary.command_line(self.binary, self.emulator, args),
                                  cwd=folder, stdin=subprocess.DEVNULL, capture_output=True,
                                  timeout=timeout, preexec_fn=lambda: os.close(0))
            return (proc.returncode & 0xFF, run_binary.fold(self.binary, proc.stdout),
                    run_binary.without_reasons(run_binary.fold(self.binary, proc.stderr)))
        wrapper = []
        if as_user is not None:
            user = pwd.getpwnam(as_user)
            wrapper = ["setpriv", "--reuid=%d" % user.pw_uid, "--regid=%d" % user.pw_gid,
                       "--clear-groups"]
        try:
            status, out, err = run_binary.run(self.binary, self.emulator, list(args), folder,
                                              timeout=timeout, wrapper=wrapper)
            return status, out, run_binary.without_reasons(err)
        except subprocess.TimeoutExpired:
            return ("hung",)


def things_at_the_work_name(runner):
    problems = []
    with tempfile.TemporaryDirectory(prefix="ellfoci-outside-") as outside:
        victim = os.path.join(outside, "victim.txt")
        kinds = [
            ("a link to a file outside", lambda w: os.symlink(victim, w)),
            ("a link to nothing", lambda w: os.symlink(os.path.join(outside, "new.txt"), w)),
            ("a second name of a file outside", lambda w: os.link(victim, w)),
            ("a link to /dev/null", lambda w: os.symlink("/dev/null", w)),
            ("a link to /dev/zero", lambda w: os.symlink("/dev/zero", w)),
            ("a pipe", os.mkfifo),
            ("a folder", os.mkdir),
        ]
        for name, make in kinds:
            # Read-only, as another program may leave its file: a run that
            # changed the mode of a second name of it would show.
            if os.path.exists(victim):
                os.chmod(victim, 0o644)
            write(victim, b"another program's data\r\n")
            os.chmod(victim, 0o444)
            with tempfile.TemporaryDirectory(prefix="ellfoci-work-name-") as folder:
                write(os.path.join(folder, EXCHANGE), INPUT)
                work = os.path.join(folder, WORK)
                make(work)
                before = look(work)
                result = runner.run(folder, timeout=20)
                after = look(work)
                exchange = read(os.path.join(folder, EXCHANGE))
            outside_files = sorted(os.listdir(outside))
            ok = (result == REFUSED and after == before and exchange == INPUT and
                  read(victim) == b"another program's data\r\n" and
                  stat.S_IMODE(os.stat(victim).st_mode) == 0o444 and
                  outside_files == ["victim.txt"])
            print("%-32s %s%s" % (name, "refused" if result == REFUSED else repr(result),
                                  "" if ok else ", NOT as it should be"))
            if not ok:
                problems.append("%s: the run gave %r; the thing %s, the exchange file %s, the "
                                "outside folder holds %s" % (
                                    name, result, "stayed" if after == before else "changed",
                                    "stayed" if exchange == INPUT else "changed",
                                    outside_files))
    return problems


def shared_folder():
    """A folder all may write, with the sticky bit, as /tmp is."""
    folder = tempfile.mkdtemp(prefix="ellfoci-shared-")
    os.chmod(folder, 0o1777)
    return folder


def another_users_file(runner):
    if os.geteuid() != 0:
        print("skipped: needs root to make files of two users")
        return None
    if runner.emulated:
        print("skipped: under Wine every file shows as the running user's")
        return None
    nobody = pwd.getpwnam("nobody")
    problems = []
    # Another user plants a file for everyone to write; root runs.
    runs = [("root runs, another user's file", None, nobody.pw_uid, 0),
            # Root's file; an ordinary user runs on a drawing of their own.
            ("an ordinary user runs, root's file", "nobody", 0, nobody.pw_uid)]
    for name, as_user, planter, owner in runs:
        folder = shared_folder()
        try:
            exchange = os.path.join(folder, EXCHANGE)
            work = os.path.join(folder, WORK)
            write(exchange, INPUT)
            os.chown(exchange, owner, owner and nobody.pw_gid)
            write(work, b"planted\r\n")
            os.chown(work, planter, planter and nobody.pw_gid)
            os.chmod(work, 0o666)
            before = look(work)
            result = runner.run(folder, as_user=as_user)
            ok = result == REFUSED and look(work) == before and read(exchange) == INPUT
            print("%-40s %r%s" % (name, result, "" if ok else ", NOT as it should be"))
            if not ok:
                problems.append("%s: the run gave %r, the planted file %s" % (
                    name, result, "stayed" if look(work) == before else "changed"))
        finally:
            shutil.rmtree(folder)
    return problems


def unreadable_folder(runner):
    if os.geteuid() != 0 or runner.emulated:
        print("skipped: needs root, to run as an ordinary user, and the Linux build")
        return None
    nobody = pwd.getpwnam("nobody")
    parent = tempfile.mkdtemp(prefix="ellfoci-unreadable-")
    try:
        os.chmod(parent, 0o755)
        folder = os.path.join(parent, "drawings")
        os.mkdir(folder)
        write(os.path.join(folder, EXCHANGE), INPUT)
        os.chown(os.path.join(folder, EXCHANGE), nobody.pw_uid, nobody.pw_gid)
        os.chown(folder, nobody.pw_uid, nobody.pw_gid)
        os.chmod(folder, 0o311)
        result = runner.run(folder, as_user="nobody")
        os.chmod(folder, 0o755)
        names = sorted(os.listdir(folder))
        exchange = read(os.path.join(folder, EXCHANGE))
    finally:
        os.chmod(os.path.join(parent, "drawings"), 0o755)
        shutil.rmtree(parent)
    print("folder of mode 0311, as an ordinary user: %r, the folder holds %s" % (result, names))
    if result != REFUSED or names != [EXCHANGE] or exchange != INPUT:
        return ["an unreadable folder: the run gave %r and left %s" % (result, names)]
    return []


def read_only_exchange_file(runner):
    if os.geteuid() != 0 or runner.emulated:
        print("skipped: needs root, to run as an ordinary user, and the Linux build")
        return None
    nobody = pwd.getpwnam("nobody")
    problems = []
    # The user's own read-only file, and root, who could write it all the
    # same: refused by its mode either way.
    for who, as_user in (("an ordinary user", "nobody"), ("root", None)):
        folder = tempfile.mkdtemp(prefix="ellfoci-read-only-")
        try:
            os.chown(folder, nobody.pw_uid, nobody.pw_gid)
            exchange = os.path.join(folder, EXCHANGE)
            write(exchange, INPUT)
            os.chown(exchange, nobody.pw_uid, nobody.pw_gid)
            os.chmod(exchange, 0o444)
            result = runner.run(folder, as_user=as_user)
            after = read(exchange)
            work = look(os.path.join(folder, WORK))
        finally:
            shutil.rmtree(folder)
        print("a read-only exchange file, run by %s: %r" % (who, result))
        if result != (255, b"", b"Cannot open file: JWC_TEMP.TXT \n") or after != INPUT:
            problems.append("%s: the run gave %r, the exchange file %s" % (
                who, result, "as it was" if after == INPUT else "changed"))
        if work is None or work[0] != "file" or b"L1 + L2" not in work[1]:
            problems.append("%s: the output is not kept in the work file" % who)
    return problems


def standard_input_closed(runner):
    """The host may start the command with no standard input at all: the
    descriptors the command opens then take the lowest numbers, and it must
    still close only its own."""
    problems = []
    with tempfile.TemporaryDirectory(prefix="ellfoci-no-input-") as folder:
        write(os.path.join(folder, EXCHANGE), INPUT)
        runner.run(folder)
        output = read(os.path.join(folder, EXCHANGE))
        write(os.path.join(folder, EXCHANGE), INPUT)
        result = runner.run(folder, stdin_closed=True)
        print("a run with standard input closed: %r" % (result,))
        if result != (0, b"", b"") or read(os.path.join(folder, EXCHANGE)) != output:
            problems.append("with standard input closed the run gave %r" % (result,))
        if not runner.emulated:
            # Another run holds the guard: a refused run at level 2 still
            # shows its banner on standard output.
            write(os.path.join(folder, EXCHANGE), INPUT)
            held = hold_run_guard(os.path.join(folder, EXCHANGE))
            try:
                refused = runner.run(folder, args=["-t2"], stdin_closed=True)
            finally:
                os.close(held)
            print("a refused run at level 2 with standard input closed: %r" % (refused,))
            if refused != (255, b"#### debug #### \n", b"Cannot open file: JWC_TEMP.$$$ \n"):
                problems.append("a refused run at level 2 gave %r" % (refused,))
            if sorted(os.listdir(folder)) != [EXCHANGE] or read(
                    os.path.join(folder, EXCHANGE)) != INPUT:
                problems.append("the refused run touched the folder")
    return problems


def drawing(lines):
    return b"".join(b"ci %d 50 50 0 0 0.6 0\r\n" % i if i % 2 == 0 else
                    b"# line %06d %s\r\n" % (i, b"x" * 80) for i in range(lines))


def windows_path(drive, path):
    return drive + path.replace("/", "\\")


class Spellings:
    """Two ways to start the command in one folder: natively, the folder and
    a linked folder leading to it; under Wine, the folder through the drive
    that leads to the host's root (Z:) and through a drive letter of its own
    (Q:, made in the Wine prefix for the test and removed after it)."""

    def __init__(self, runner, parent, folder):
        self.runner, self.folder = runner, folder
        self.drive = None
        if runner.emulated:
            prefix = os.environ.get("WINEPREFIX", os.path.expanduser("~/.wine"))
            self.drive = os.path.join(prefix, "dosdevices", "q:")
            if os.path.lexists(self.drive):
                os.remove(self.drive)
            os.symlink(parent, self.drive)
            exe = windows_path("Z:", os.path.abspath(runner.binary))
            name = os.path.basename(folder)
            self.commands = [
                run_binary.emulator_list(runner.emulator) +
                ["cmd", "/c", "cd /d %s && %s" % (windows_path("Z:", folder), exe)],
                run_binary.emulator_list(runner.emulator) +
                ["cmd", "/c", "cd /d Q:\\%s && %s" % (name, exe)]]
        else:
            link = os.path.join(parent, "linked")
            os.symlink(folder, link)
            self.places = [folder, link]

    def start_both(self):
        if self.drive is not None:
            return [subprocess.Popen(c, cwd=self.folder, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                    for c in self.commands]
        return [run_binary.start(self.runner.binary, self.runner.emulator, [], where)
                for where in self.places]

    def close(self):
        if self.drive is not None:
            os.remove(self.drive)


def two_spellings_of_one_folder(runner):
    exchange = drawing(40000)
    rounds = 10 if runner.emulated else 30
    both_ok = refused = 0
    with tempfile.TemporaryDirectory(prefix="ellfoci-spellings-") as parent:
        folder = os.path.join(parent, "drawings")
        os.mkdir(folder)
        spellings = Spellings(runner, parent, folder)
        outputs = []
        try:
            for _ in range(rounds):
                for name in os.listdir(folder):
                    os.remove(os.path.join(folder, name))
                write(os.path.join(folder, EXCHANGE), exchange)
                results = []
                for p in spellings.start_both():
                    p.communicate(timeout=120)
                    results.append(p.returncode & 0xFF)
                if results == [0, 0]:
                    both_ok += 1
                if 255 in results:
                    refused += 1
                outputs.append(read(os.path.join(folder, EXCHANGE)))
        finally:
            spellings.close()
        # The output of a run alone, and of a run on that output: what two
        # runs one after the other leave.
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        write(os.path.join(folder, EXCHANGE), exchange)
        runner.run(folder, timeout=120)
        alone = read(os.path.join(folder, EXCHANGE))
        runner.run(folder, timeout=120)
        twice = read(os.path.join(folder, EXCHANGE))
    spliced = len([o for o in outputs if o not in (alone, twice)])
    print("%d rounds through two spellings: one refused in %d, both ran in %d, %d spliced "
          "exchange files" % (rounds, refused, both_ok, spliced))
    if spliced:
        return ["%d exchange files were neither one output nor two" % spliced]
    return []



def copy_in_place_without_room(runner):
    if os.geteuid() != 0:
        print("skipped: needs root to mount a small file system")
        return None
    if runner.emulated:
        # Wine takes the host's link for a plain file and renames over it.
        print("skipped: under Wine a link at the exchange file's name is no link")
        return None
    exchange = drawing(20000)
    with tempfile.TemporaryDirectory(prefix="ellfoci-alone-") as folder:
        write(os.path.join(folder, EXCHANGE), exchange)
        runner.run(folder, timeout=120)
        output = read(os.path.join(folder, EXCHANGE))

    def pages(n):
        return (n + 4095) // 4096

    # Room for the input and the work file, and half of what the copy adds
    # to the input.
    grows = pages(len(output)) - pages(len(exchange))
    size = (pages(len(exchange)) + pages(len(output)) + grows // 2) * 4096
    with tempfile.TemporaryDirectory(prefix="ellfoci-noroom-") as mount_point:
        why_not = mount_tmpfs(mount_point, size)
        if why_not is not None:
            print("skipped:", why_not)
            return None
        try:
            write(os.path.join(mount_point, "drawing.txt"), exchange)
            os.symlink("drawing.txt", os.path.join(mount_point, EXCHANGE))
            result = runner.run(mount_point, timeout=120)
            drawing_after = read(os.path.join(mount_point, "drawing.txt"))
            work = look(os.path.join(mount_point, WORK))
        finally:
            subprocess.run(["umount", mount_point], check=True)
    # Root's file, with one name: its mode is the file mode mask's.
    holds_output = work is not None and work[:4] == ("file", output, 0, 1)
    print("disk of %d KiB, input %d KiB, output %d KiB: %r; the drawing %s, the work file %s"
          % (size // 1024, len(exchange) // 1024, len(output) // 1024, result,
             "as it was" if drawing_after == exchange else
             "the output" if drawing_after == output else "cut (%d bytes)" % len(drawing_after),
             "holds the output" if holds_output else "does not hold the output"))
    expected = (255, b"", b"Cannot write file: JWC_TEMP.TXT \n")
    if result != expected or drawing_after != exchange or not holds_output:
        return ["without room for the copy the run gave %r" % (result,)]
    return []


CASES = {
    "things_at_the_work_name": things_at_the_work_name,
    "another_users_file": another_users_file,
    "unreadable_folder": unreadable_folder,
    "two_spellings_of_one_folder": two_spellings_of_one_folder,
    "copy_in_place_without_room": copy_in_place_without_room,
    "read_only_exchange_file": read_only_exchange_file,
    "standard_input_closed": standard_input_closed,
}


def main():
    opts = case_report.read_options(CASES)
    if opts is None:
        return 0
    problems = CASES[opts.case](Runner(opts.binary, opts.emulator))
    if problems is None:
        return SKIP
    return case_report.report(opts.case, problems)


if __name__ == "__main__":
    sys.exit(main())
