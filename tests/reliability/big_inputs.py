#!/usr/bin/env python3
"""Runs ellfoci on exchange files too big to keep in the tree.

Each case writes its exchange file (CR LF lines) into a fresh scratch folder
at test time, runs the executable there (through the emulator when one is
given) and checks the run: its status and messages, that no line the output
must keep is lost, and that a refused file is left exactly as it was.

  four_hundred_megabytes_after_a_stopped_copy
      a journal of a stopped copy in place beside an exchange file of 400 MB
      that the host has written since: the run drops the journal without
      reading the exchange file for it, refuses the file as over the line
      limit, and its memory stays far below the file's size

  big_inputs.py --binary ELLFOCI [--emulator CMD] CASE
  big_inputs.py --list
"""
import hashlib
import os
import resource
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import case_report  # noqa: E402
import run_binary  # noqa: E402

ELLIPSE = b"ci 100 50 50 0 0 0.6 0"
RESTORE_OF_NOTHING = b"lg14\r\nly14\r\nlt20\r\nlc20\r\n"
# The over-long file's message; its reason line is taken out by run().
TOO_MANY_LINES = b"Too many lines: JWC_TEMP.TXT \n"
OVER_LIMIT_NOTICE = (b"he  \x97\x76\x91\x66\x90\x94\x83\x49\x81\x5B\x83\x6F\x81\x5B"
                     b"    MAX=50000\r\n")


def comment(i, width):
    """A comment line of exactly width characters, numbered i."""
    text = b"# line %d " % i
    return text + b"x" * (width - len(text))


def full_chunks():
    """50000 lines of 253 characters: with the newline each fills a chunk.
    Every 500th line is an ellipse record padded with blanks."""
    lines = []
    for i in range(50000):
        lines.append(ELLIPSE.ljust(253) if i % 500 == 0 else comment(i, 253))
    return lines


def long_comments():
    """25000 comment lines of 254 characters: each reads as two chunks, the
    254 characters and the newline alone, 50000 chunks in all."""
    return [comment(i, 254) for i in range(25000)]


def refused():
    """50000 lines of 254 characters: 100000 chunks, over the limit."""
    return [comment(i, 254) for i in range(50000)]


def run(binary, emulator, folder):
    status, out, err = run_binary.run(binary, emulator, [], folder, timeout=600)
    return status, out, run_binary.without_reasons(err)


def folder_names(folder):
    return sorted(os.listdir(folder))


def read(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


def annotation_alone(binary, emulator):
    """The records the executable writes for ELLIPSE in a file of its own:
    at any size, each ellipse record must get the same."""
    with tempfile.TemporaryDirectory(prefix="ellfoci-big-") as folder:
        with open(os.path.join(folder, "JWC_TEMP.TXT"), "wb") as f:
            f.write(ELLIPSE + b"\r\n")
        status, _, _ = run(binary, emulator, folder)
        out = read(folder, "JWC_TEMP.TXT")
    if status != 0 or not out.endswith(RESTORE_OF_NOTHING):
        return None
    block = out[:-len(RESTORE_OF_NOTHING)].split(b"\r\n")[:-1]
    return block if len(block) == 14 else None


def check_accepted(lines, result, block):
    """Status 0, nothing on the consoles, the work file gone, and the exchange
    file holding every comment line in order, fourteen records for each
    ellipse record, and the restore block at the end."""
    status, out, err, names, files = result
    problems = []
    if (status, out, err) != (0, b"", b""):
        problems.append("status %d, stdout %r, stderr %r" % (status, out[:200], err[:200]))
    if names != ["JWC_TEMP.TXT"]:
        problems.append("folder holds %s, expected only JWC_TEMP.TXT" % names)
        return problems
    expected = []
    for line in lines:
        if line.startswith(b"#"):
            # A comment of 254 characters is copied whole; its newline, read
            # as a chunk of its own, adds nothing.
            expected.append(line)
        else:
            expected.extend(block)
    got = files["JWC_TEMP.TXT"]
    if not got.endswith(RESTORE_OF_NOTHING):
        problems.append("the output does not end with the restore block: %r" % got[-100:])
        return problems
    got_lines = got[:-len(RESTORE_OF_NOTHING)].split(b"\r\n")
    if got_lines[-1] != b"":
        problems.append("the last record before the restore block has no line end")
    got_lines = got_lines[:-1]
    if len(got_lines) != len(expected):
        problems.append("%d records before the restore block, expected %d"
                        % (len(got_lines), len(expected)))
    for n, (g, e) in enumerate(zip(got_lines, expected)):
        if g != e:
            problems.append("record %d is %r, expected %r" % (n + 1, g[:80], e[:80]))
            break
    return problems


def check_refused(exchange, result):
    """Status 1, the notice alone in the work file, the exchange file's bytes
    as they were."""
    status, out, err, names, files = result
    problems = []
    if (status, out, err) != (1, b"", TOO_MANY_LINES):
        problems.append("status %d, stdout %r, stderr %r" % (status, out[:200], err[:200]))
    if names != ["JWC_TEMP.$$$", "JWC_TEMP.TXT"]:
        problems.append("folder holds %s" % names)
        return problems
    if files["JWC_TEMP.$$$"] != OVER_LIMIT_NOTICE:
        problems.append("work file is %r, expected the notice" % files["JWC_TEMP.$$$"][:100])
    if hashlib.sha256(files["JWC_TEMP.TXT"]).digest() != hashlib.sha256(exchange).digest():
        problems.append("the exchange file changed")
    return problems


def lines_case(make, accepted):
    """The case of an exchange file of make()'s lines, which the run must
    accept or refuse as said."""

    def case(binary, emulator):
        lines = make()
        exchange = b"".join(line + b"\r\n" for line in lines)
        block = annotation_alone(binary, emulator) if accepted else None
        if accepted and block is None:
            return ["the lone ellipse record did not give fourteen records"]
        with tempfile.TemporaryDirectory(prefix="ellfoci-big-") as folder:
            with open(os.path.join(folder, "JWC_TEMP.TXT"), "wb") as f:
                f.write(exchange)
            status, out, err = run(binary, emulator, folder)
            names = folder_names(folder)
            files = {n: read(folder, n) for n in names if os.path.isfile(os.path.join(folder, n))}
        result = (status, out, err, names, files)
        return check_accepted(lines, result, block) if accepted else check_refused(exchange,
                                                                                   result)

    return case


def journal_of(drawing, output):
    """A journal as a copy in place over drawing, writing output, leaves it:
    its header (as the command writes it) and the drawing. The work file it
    names is none: the output is taken as gone."""
    lines = b"ellfoci journal of a copy in place, 1\n"
    lines += b"input %d %s\n" % (len(drawing), hashlib.sha256(drawing).hexdigest().encode())
    lines += b"output %d %s\n" % (len(output), hashlib.sha256(output).hexdigest().encode())
    lines += b"work 0 0\n"
    return lines + b"header %s\n" % hashlib.sha256(lines).hexdigest().encode() + drawing


def big_drawing_after_a_stopped_copy(binary, emulator):
    drawing = b"# the drawing of the stopped copy\r\n" + ELLIPSE + b"\r\n"
    output = drawing + b"# its output\r\n"
    line = comment(0, 98) + b"\r\n"
    size = 400 * 1024 * 1024
    problems = []
    with tempfile.TemporaryDirectory(prefix="ellfoci-big-") as folder:
        with open(os.path.join(folder, "JWC_TEMP.JNL"), "wb") as f:
            f.write(journal_of(drawing, output))
        hashed = hashlib.sha256()
        with open(os.path.join(folder, "JWC_TEMP.TXT"), "wb") as f:
            block = line * (4 * 1024 * 1024 // len(line))
            written = 0
            while written < size:
                f.write(block)
                hashed.update(block)
                written += len(block)
        before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        status, out, err = run(binary, emulator, folder)
        peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        names = folder_names(folder)
        again = hashlib.sha256()
        with open(os.path.join(folder, "JWC_TEMP.TXT"), "rb") as f:
            for piece in iter(lambda: f.read(1 << 22), b""):
                again.update(piece)
        work = read(folder, "JWC_TEMP.$$$") if "JWC_TEMP.$$$" in names else None
    # The largest resident size of any process the case has run, in KiB.
    print("an exchange file of %d MiB beside a journal: status %d, the folder holds %s; the "
          "largest process took %d MiB (before this run: %d MiB)"
          % (written >> 20, status, names, peak >> 10, before >> 10))
    if (status, out, err) != (1, b"", TOO_MANY_LINES):
        problems.append("status %d, stdout %r, stderr %r" % (status, out[:200], err[:200]))
    if names != ["JWC_TEMP.$$$", "JWC_TEMP.TXT"] or work != OVER_LIMIT_NOTICE:
        problems.append("the folder holds %s, the work file %r" % (names, (work or b"")[:100]))
    if again.digest() != hashed.digest():
        problems.append("the exchange file changed")
    if peak > 100 * 1024:
        problems.append("a process took %d MiB for an exchange file of %d MiB"
                        % (peak >> 10, written >> 20))
    return problems


CASES = {
    "fifty_thousand_full_chunks": lines_case(full_chunks, True),
    "twenty_five_thousand_lines_of_254_characters": lines_case(long_comments, True),
    "fifty_thousand_lines_of_254_characters_refused": lines_case(refused, False),
    "four_hundred_megabytes_after_a_stopped_copy": big_drawing_after_a_stopped_copy,
}


def main():
    opts = case_report.read_options(CASES)
    if opts is None:
        return 0
    return case_report.report(opts.case, CASES[opts.case](opts.binary, opts.emulator))


if __name__ == "__main__":
    sys.exit(main())
