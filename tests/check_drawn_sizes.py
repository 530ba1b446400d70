#!/usr/bin/env python3
"""Checks that the documents give the sizes the annotation draws with.

The radius of the circles round the foci and the distance of the sum text
from P are constants of src/annotate/annotation.h (kFocusRadius and
kSumOffset). Each document that states them must state the values the code
has, in each of the places listed below: a change of a size, or a new one,
shows here as the documents to update.

  check_drawn_sizes.py SOURCE_DIR
"""
import os
import re
import sys

HEADER = "src/annotate/annotation.h"
CONSTANTS = ("kFocusRadius", "kSumOffset")

# Each document and what it must say, with {r} the focus circles' radius
# and {o} the sum text's offset, both as the documents write them.
DOCUMENTS = {
    "README.md": ["focus circles of radius {r} mm"],
    "docs/exchange-file.md": [
        "| real size | 2 × a | {r} × k | {o} × k, right and up |",
        "| paper dimensions | 2 × a × k | {r} | {o}, right and up |",
        "circle of radius {r} at F1",
        "and {o} right of and",
    ],
    "packaging/README-en.txt.in": [
        "a circle of radius {r} mm on paper",
        "{o} mm on paper to the right of and above P",
        "radius {r} x k, {o} x k",
        "radius {r}, {o}",
    ],
    "packaging/README-ja.txt.in": [
        "用紙上で半径 {r} mm です",
        "右へ {o} mm、上へ {o} mm",
        "半径 {r} × k、{o} × k",
        "半径 {r}、{o}",
    ],
}


def constants(source_dir):
    """{name: value} of the sizes, as the header defines them."""
    with open(os.path.join(source_dir, HEADER), encoding="utf-8") as f:
        text = f.read()
    found = {}
    for name in CONSTANTS:
        m = re.search(r"constexpr double %s = ([0-9.]+);" % name, text)
        if m:
            found[name] = float(m.group(1))
    return found


def written(value):
    """A size as the documents write it: 4, not 4.0; 2.5 as it is."""
    return ("%d" % value) if value == int(value) else repr(value)


def main():
    source_dir = sys.argv[1]
    sizes = constants(source_dir)
    missing = [name for name in CONSTANTS if name not in sizes]
    if missing:
        print("%s defines no %s" % (HEADER, ", ".join(missing)))
        return 1
    r, o = written(sizes["kFocusRadius"]), written(sizes["kSumOffset"])
    problems = []
    for doc, phrases in DOCUMENTS.items():
        with open(os.path.join(source_dir, doc), encoding="utf-8") as f:
            # A phrase may run across a line end and the blanks that indent
            # the next line.
            text = re.sub(r"\s*\n\s*", " ", f.read())
        for phrase in phrases:
            want = phrase.format(r=r, o=o)
            if want not in text:
                problems.append("%s: does not say %r" % (doc, want))
    for p in problems:
        print(p)
    if not problems:
        print("the documents give the radius %s and the offset %s" % (r, o))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
