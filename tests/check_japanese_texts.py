#!/usr/bin/env python3
"""Checks that each Japanese text of the sources reads as its comment says.

The command's Japanese texts are Shift_JIS bytes written as C escapes, which
nobody can read; each stands under a comment that gives the text as it
reads. This check decodes every such literal (the string pieces that follow
a comment directly and hold bytes above 127) and compares it with its
comment, blanks and line ends aside: a text changed without its comment, or
a comment without its text, fails.

  check_japanese_texts.py SRC_DIR
"""
import os
import re
import sys

PIECE = re.compile(r'^\s*"((?:[^"\\]|\\.)*)"\s*[,}]*\s*;?\s*$')
COMMENT = re.compile(r"^\s*// ?(.*)$")
ESCAPE = re.compile(r"\\(x[0-9A-Fa-f]{2}|n|t|\\|\"|')")
SIMPLE = {"n": b"\n", "t": b"\t", "\\": b"\\", '"': b'"', "'": b"'"}


def literal_bytes(piece):
    out = bytearray()
    pos = 0
    for m in ESCAPE.finditer(piece):
        out += piece[pos:m.start()].encode("ascii")
        code = m.group(1)
        if code.startswith("x"):
            out.append(int(code[1:], 16))
        else:
            out += SIMPLE[code]
        pos = m.end()
    out += piece[pos:].encode("ascii")
    return bytes(out)


def texts(lines):
    """(line number, comment, bytes) of each commented Japanese literal."""
    found = []
    n = 0
    while n < len(lines):
        comment = []
        start = n
        while n < len(lines) and COMMENT.match(lines[n]):
            comment.append(COMMENT.match(lines[n]).group(1))
            n += 1
        pieces = []
        while n < len(lines) and PIECE.match(lines[n]):
            pieces.append(PIECE.match(lines[n]).group(1))
            n += 1
        if comment and pieces:
            data = b"".join(literal_bytes(p) for p in pieces)
            if any(b > 127 for b in data):
                found.append((start + 1, " ".join(comment), data))
        if n == start:
            n += 1
    return found


def squeeze(text):
    return re.sub(r"\s+", "", text)


def main():
    src = sys.argv[1]
    problems, count = [], 0
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".cc", ".h")) or name.endswith("_test.cc"):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8") as f:
                lines = f.read().split("\n")
            for line, comment, data in texts(lines):
                count += 1
                try:
                    text = data.decode("cp932")
                except UnicodeDecodeError as e:
                    problems.append("%s:%d: not Shift_JIS: %s" % (path, line, e))
                    continue
                if squeeze(text) != squeeze(comment):
                    problems.append("%s:%d: the text reads %r, its comment %r" %
                                    (path, line, text, comment))
    for p in problems:
        print(p)
    if count == 0:
        print("no commented Japanese text found under %s" % src)
        return 1
    if not problems:
        print("%d Japanese texts read as their comments" % count)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
