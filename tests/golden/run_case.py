#!/usr/bin/env python3
"""Runs one end-to-end case of ellfoci and compares its results byte for byte.

A case is a folder:
  input/     the files the host leaves in the command's folder (exchange
             files with CR LF line ends; folders and symbolic links too)
  args       optional: the command-line arguments, one per line
  expected/  everything the folder must hold after the run, and nothing else
  status     the exit status (255 for -1)
  stdout     the standard output, with plain newlines
  stderr     the standard error, with plain newlines; the scratch folder's
             full path, where a message names it, reads <FOLDER>
  stderr-under-emulator  optional, in place of stderr under an emulator:
             where Wine shows a Linux link as no link at all, the reason
             line can say only what the Windows build sees
  links      optional: symbolic links, one per line as "NAME TARGET", made in
             the folder before the run and expected in it afterwards. They
             are not kept in the tree: a link to a device or to /proc there
             would hang any tool that reads every tracked file.
  fault      optional, lines of "CALL NAME WHEN ERROR": the system call CALL
             (openat, fsync, renameat2, unlink, ...) on the file NAME fails
             with ERROR (EACCES, EIO, ...) the times WHEN says (strace's
             when: 2 for the second call, 1+ for every one), counted over
             the calls on the names the case's lines name,
             made so by running the executable under strace's fault
             injection: a file that opened once and will not open again, a
             disk that fails to keep what was written; native only
  native-only  optional, with a reason: the case needs the Linux file system
             (a symbolic link to /dev/full, a read error) and is skipped when
             the executable runs under an emulator
  windows-only  optional, with a reason: the case shows what only the
             Windows build does (the usage in the language of the Windows
             code page) and is skipped for a native build
  environment  optional: variables set for the run, one "NAME=VALUE" a line
  stdout-is-the-usage  optional, in place of stdout: the standard output
             must be what the same executable prints for --help in an empty
             folder in the C locale (ENGLISH_LOCALE); one case,
             usage_double_dash_help, holds that text byte for byte

The case is copied into a fresh temporary folder, the executable runs there
(through the emulator when one is given), and the results are compared. On a
Windows build the console streams end their lines with CR LF, as consoles do
there; the files must match exactly.

A case that fails names each stream or file that differs and shows where:
the first byte that differs, then for text a short unified diff of the first
region that differs, a few lines of context around it, and for binary data
(a NUL or another control byte) the bytes around it in hexadecimal, never
whole files.

A new folder under cases/ is a new test at the next build: the glob in
CMakeLists.txt runs again when the folders change.

With --update the run's results are written into the case instead: review
every byte of them before committing.
"""
import argparse
import difflib
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import case_report  # noqa: E402
import run_binary  # noqa: E402

SKIP = 77
# Where the usage is English on every build.
ENGLISH_LOCALE = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
CONTEXT = 3  # unchanged lines shown around a differing region
SIDE_LINES = 12  # the most lines shown of either side of one change
REGION_LINES = 40  # the most lines shown of the differing region
SCAN_LINES = 400  # how far past the first differing line the region is sought
LINE_CHARS = 120  # the most bytes shown of one line
HEX_ROW = 16  # bytes per row of a hexadecimal window
HEX_ROWS = 3  # rows shown of each side


def snapshot(folder):
    """Maps each path under folder to its bytes, ('dir',) or ('link', target)."""
    result = {}
    for root, dirs, files in os.walk(folder, followlinks=False):
        for name in dirs + files:
            path = os.path.join(root, name)
            rel = os.path.relpath(path, folder).replace(os.sep, "/")
            if rel.endswith("/.keep") or rel == ".keep":
                continue
            if os.path.islink(path):
                result[rel] = ("link", os.readlink(path))
            elif os.path.isdir(path):
                result[rel] = ("dir",)
            else:
                with open(path, "rb") as f:
                    result[rel] = f.read()
    return result


def read_links(case):
    """The case's links as {name: target}."""
    path = os.path.join(case, "links")
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        pairs = [line.split(" ", 1) for line in f.read().splitlines() if line]
    return {name: target for name, target in pairs}


def fault_wrapper(case, folder):
    """The strace command line that makes the failures the case names, or
    []. A call on a descriptor is told by the descriptor's full path, a call
    on a name by the name as the command spells it: both are traced."""
    path = os.path.join(case, "fault")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        faults = [line.split() for line in f.read().splitlines() if line.strip()]
    calls = sorted(set(call for call, _, _, _ in faults))
    names = sorted(set(name for _, name, _, _ in faults))
    # The leak checker of a sanitizer build cannot work under a tracer; the
    # other checks stay.
    asan = os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    command = ["env", "ASAN_OPTIONS=" + asan.lstrip(":"), "strace", "-f", "-qq", "-o", os.devnull]
    for name in names:
        command += ["-P", name, "-P", os.path.join(os.path.realpath(folder), name)]
    command += ["-e", "trace=" + ",".join(calls)]
    for call, _, when, error in faults:
        command += ["-e", "inject=%s:error=%s:when=%s" % (call, error, when)]
    return command


def is_binary(data):
    """Whether data holds a byte no text file holds: a NUL or another control
    byte than tab, CR and LF. Shift_JIS bytes are text."""
    return any(b < 32 and b not in (9, 10, 13) or b == 127 for b in data)


def first_difference(got, want):
    """Where got first differs from want: (offset, line, column), the byte
    offset from 0 as the hexadecimal window counts, line and column in want
    from 1."""
    n = next((i for i, (g, w) in enumerate(zip(got, want)) if g != w), min(len(got), len(want)))
    line = want.count(b"\n", 0, n) + 1
    column = n - (want.rfind(b"\n", 0, n) + 1) + 1
    return n, line, column


# How a line shows each byte: printable ASCII as it is, the rest escaped as
# in a Python bytes literal, so that a CR or a Shift_JIS byte shows.
SHOWN_BYTE = [chr(b) if 32 <= b < 127 else "\\x%02x" % b for b in range(256)]
SHOWN_BYTE[ord("\\")] = "\\\\"
SHOWN_BYTE[ord("\r")] = "\\r"
SHOWN_BYTE[ord("\t")] = "\\t"


def shown_lines(data, column):
    """data as lines to show, each byte as SHOWN_BYTE spells it. A line
    longer than LINE_CHARS bytes shows LINE_CHARS of them, from a little
    before the byte column (from 0) on, so that the first difference stays
    in view; a last line without its newline says so."""
    lines = data.split(b"\n")
    last_ended = lines[-1] == b""
    if last_ended:
        lines.pop()
    shown = []
    for raw in lines:
        text = "".join(SHOWN_BYTE[b] for b in raw)
        if len(raw) > LINE_CHARS:
            start = min(max(0, column - LINE_CHARS // 4), len(raw) - LINE_CHARS)
            end = start + LINE_CHARS
            text = "%s%s%s (bytes %d to %d of %d)" % (
                "..." if start > 0 else "", "".join(SHOWN_BYTE[b] for b in raw[start:end]),
                "..." if end < len(raw) else "", start + 1, end, len(raw))
        shown.append(text)
    if not last_ended and shown:
        shown[-1] += "  <no newline at the end>"
    return shown


def text_diff(got, want, column):
    """A unified diff, expected against got, of the first region where the
    two texts differ, with CONTEXT lines around it; each side of a change
    shows at most SIDE_LINES lines, the region at most REGION_LINES.
    The line numbers are the files'."""
    a, b = shown_lines(want, column), shown_lines(got, column)
    same = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    lo = max(0, same - CONTEXT)
    a_part, b_part = a[lo:same + SCAN_LINES], b[lo:same + SCAN_LINES]
    matcher = difflib.SequenceMatcher(None, a_part, b_part, autojunk=False)
    groups = list(matcher.get_grouped_opcodes(CONTEXT))
    if not groups:
        # Only a text that spells the end-of-file note itself shows alike.
        return ["    (the lines show alike; the bytes differ)"]
    group = groups[0]
    i1, i2, j1, j2 = group[0][1], group[-1][2], group[0][3], group[-1][4]
    out = ["--- expected", "+++ got",
           "@@ -%d,%d +%d,%d @@" % (lo + i1 + 1, i2 - i1, lo + j1 + 1, j2 - j1)]

    def side(mark, lines):
        more = len(lines) - SIDE_LINES
        return [mark + line for line in lines[:SIDE_LINES]] + (
            ["%s... (%d lines more)" % (mark, more)] if more > 0 else [])

    body = []
    for tag, x1, x2, y1, y2 in group:
        if tag == "equal":
            body += side(" ", a_part[x1:x2])
        else:
            body += side("-", a_part[x1:x2]) + side("+", b_part[y1:y2])
    if len(body) > REGION_LINES:
        body = body[:REGION_LINES] + ["... (%d lines more of this region)"
                                      % (len(body) - REGION_LINES)]
    out += body
    if len(groups) > 1 or a[lo + i2:] != b[lo + j2:]:
        out.append("... (more differences follow)")
    return ["    " + line for line in out]


def hex_window(got, want, offset):
    """The bytes of both sides around offset, HEX_ROWS rows of HEX_ROW each,
    expected above got, the differing byte marked."""
    start = max(0, offset - offset % HEX_ROW - HEX_ROW)
    out = []
    for row in range(start, start + HEX_ROWS * HEX_ROW, HEX_ROW):
        if row >= max(len(got), len(want)):
            break
        for name, data in (("expected", want), ("got", got)):
            chunk = data[row:row + HEX_ROW]
            cells = " ".join("%02x" % b for b in chunk).ljust(HEX_ROW * 3 - 1)
            chars = "".join(chr(b) if 32 <= b < 127 else "." for b in chunk)
            out.append("    %-8s %08x  %s  |%s|" % (name, row, cells, chars))
        if row <= offset < row + HEX_ROW:
            out.append("    %-8s %8s  %s^^" % ("", "", "   " * (offset - row)))
    return out


def difference(name, got, want):
    """What tells the reader where got, the run's bytes of name, differs
    from want, the expected bytes: one problem, over several lines."""
    offset, line, column = first_difference(got, want)
    head = "%s differs: %d bytes, expected %d; first difference at offset %d" % (
        name, len(got), len(want), offset)
    if is_binary(got) or is_binary(want):
        return "\n".join([head] + hex_window(got, want, offset))
    head += " (line %d, column %d)" % (line, column)
    return "\n".join([head] + text_diff(got, want, column - 1))


def without_folder(data, folder):
    """data with the scratch folder's full path, as a run names it (Linux's,
    or under Wine the same path on drive Z:), replaced by <FOLDER>: a case
    holds the same bytes wherever it runs."""
    for path in sorted({folder, os.path.realpath(folder)}, key=len, reverse=True):
        for spelt in (path, "Z:" + path.replace("/", "\\")):
            data = data.replace(os.fsencode(spelt), b"<FOLDER>")
    return data


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    ap.add_argument("--emulator", default="")
    ap.add_argument("--update", action="store_true")
    ap.add_argument("case")
    opts = ap.parse_args()
    case = opts.case
    emulator = run_binary.emulator_list(opts.emulator)

    # A case for one build only says why in the file that marks it.
    marker, where = ("native-only", "under an emulator") if emulator else (
        "windows-only", "on a native build")
    if os.path.exists(os.path.join(case, marker)):
        print("skipped %s:" % where, open(os.path.join(case, marker)).read().strip())
        return SKIP

    environment = {}
    if os.path.exists(os.path.join(case, "environment")):
        with open(os.path.join(case, "environment"), encoding="utf-8") as f:
            environment = dict(line.split("=", 1) for line in f.read().splitlines() if line)

    args = []
    if os.path.exists(os.path.join(case, "args")):
        with open(os.path.join(case, "args"), encoding="utf-8") as f:
            args = [line.rstrip("\n") for line in f if line.rstrip("\n") != ""]

    with tempfile.TemporaryDirectory(prefix="ellfoci-case-") as scratch:
        work = os.path.join(scratch, "run")
        input_dir = os.path.join(case, "input")
        if os.path.isdir(input_dir):
            shutil.copytree(input_dir, work, symlinks=True)
        else:
            os.mkdir(work)
        links = read_links(case)
        for name, target in links.items():
            os.symlink(target, os.path.join(work, name))
        wrapper = fault_wrapper(case, work)
        status, out, err = run_binary.run(opts.binary, opts.emulator, args, work, wrapper=wrapper,
                                          environment=environment)
        # The tracer says on the same stream where it found a file it was
        # told to watch; that is not the command's.
        err = re.sub(rb"strace: Requested path .* resolved into .*\n", b"", err)
        err = without_folder(err, work)
        files = snapshot(work)

        if opts.update:
            expected_dir = os.path.join(case, "expected")
            shutil.rmtree(expected_dir, ignore_errors=True)
            shutil.copytree(work, expected_dir, symlinks=True)
            for name in links:
                if os.path.islink(os.path.join(expected_dir, name)):
                    os.remove(os.path.join(expected_dir, name))
            for rel, value in files.items():
                if value == ("dir",) and not os.listdir(os.path.join(expected_dir, rel)):
                    open(os.path.join(expected_dir, rel, ".keep"), "wb").close()
            streams = [("stderr", err), ("status", b"%d\n" % status)]
            if not os.path.exists(os.path.join(case, "stdout-is-the-usage")):
                streams.append(("stdout", out))
            for name, data in streams:
                with open(os.path.join(case, name), "wb") as f:
                    f.write(data)
            print("updated", case)
            return 0

    failures = []
    with open(os.path.join(case, "status")) as f:
        want_status = int(f.read().strip())
    if status != want_status:
        failures.append("status %d, expected %d" % (status, want_status))
    expected_out = None
    if os.path.exists(os.path.join(case, "stdout-is-the-usage")):
        with tempfile.TemporaryDirectory(prefix="ellfoci-usage-") as empty:
            _, expected_out, _ = run_binary.run(opts.binary, opts.emulator, ["--help"], empty,
                                                environment=ENGLISH_LOCALE)
    for name, actual in (("stdout", out), ("stderr", err)):
        if name == "stdout" and expected_out is not None:
            expected = expected_out
        else:
            if emulator and os.path.exists(os.path.join(case, name + "-under-emulator")):
                name += "-under-emulator"
            with open(os.path.join(case, name), "rb") as f:
                expected = f.read()
        if actual != expected:
            failures.append(difference(name, actual, expected))
    want_files = snapshot(os.path.join(case, "expected"))
    want_files.update({name: ("link", target) for name, target in links.items()})
    for rel in sorted(set(files) | set(want_files)):
        if rel not in files:
            failures.append("missing after the run: " + rel)
        elif rel not in want_files:
            failures.append("unexpected after the run: " + rel)
        elif isinstance(files[rel], tuple) or isinstance(want_files[rel], tuple):
            if files[rel] != want_files[rel]:
                failures.append("%s: %r, expected %r" % (rel, files[rel], want_files[rel]))
        elif files[rel] != want_files[rel]:
            failures.append(difference(rel, files[rel], want_files[rel]))
    return case_report.report(case, failures)


if __name__ == "__main__":
    sys.exit(main())
