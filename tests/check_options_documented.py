#!/usr/bin/env python3
"""Checks that every option the command knows is documented where users look.

Reads the options from the usage the built command prints for --help (the
usage comes from the command's own table of options, so a new option shows
there first): each "-x<n>" with its default in brackets, and each letter
that is accepted with no effect. Then every document must name each of
them: an option with its default on one line, in the form of that
document's option list (README.md's table row, the English guide's column,
the Japanese guide's 既定値); an accepted letter named as "-x" anywhere.
The change history must name each option with a value in both of its
languages, as "-x (" in English and "-x（" in Japanese.

  check_options_documented.py --binary BUILT_COMMAND --source-dir DIR
"""
import argparse
import os
import re
import subprocess
import sys

# Each document, and the line that names an option with its default there.
DOCUMENTS = {
    "README.md": r"^\| `-%s<n>` \|.*\| %s \|$",
    "packaging/README-en.txt.in": r"^  -%s<n> .* %s$",
    "packaging/README-ja.txt.in": r"^  ・-%s<n>（既定値 %s）$",
}


# The change history, told in English and in Japanese.
HISTORY = "packaging/CHANGES.txt.in"


def options_of(usage):
    """([(letter, default)], [ignored letters]) from the usage text."""
    valued = []
    for block in re.split(r"\n(?=  -)", usage):
        m = re.match(r"  -([a-z])<n>   .*\((-?\d+)\)\s*$", block, re.S)
        if m:
            valued.append((m.group(1), m.group(2)))
    ignored = []
    m = re.search(r"^ ((?: -[a-z])+)   accepted, no effect$", usage, re.M)
    if m:
        ignored = re.findall(r"-([a-z])", m.group(1))
    return valued, ignored


def faults(name, text, valued, ignored):
    found = []
    for letter, default in valued:
        if not re.search(DOCUMENTS[name] % (letter, re.escape(default)), text, re.M):
            found.append("%s: no line names -%s<n> with its default %s" % (name, letter, default))
    for letter in ignored:
        if not re.search(r"(?<![\w-])-%s(?![\w<])" % letter, text):
            found.append("%s: does not name -%s" % (name, letter))
    return found


def history_faults(text, valued):
    found = []
    for letter, _ in valued:
        for form, language in (("-%s (", "English"), ("-%s（", "Japanese")):
            if (form % letter) not in text:
                found.append("%s: does not name -%s in %s" % (HISTORY, letter, language))
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    ap.add_argument("--source-dir", required=True)
    opts = ap.parse_args()
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    usage = subprocess.run([opts.binary, "--help"], capture_output=True, env=env,
                           stdin=subprocess.DEVNULL, check=True).stdout.decode("ascii")
    valued, ignored = options_of(usage)
    if len(valued) == 0 or len(ignored) == 0:
        print("the usage lists no options:\n" + usage)
        return 1
    problems = []
    for doc in DOCUMENTS:
        with open(os.path.join(opts.source_dir, doc), encoding="utf-8") as f:
            problems += faults(doc, f.read(), valued, ignored)
    with open(os.path.join(opts.source_dir, HISTORY), encoding="utf-8") as f:
        problems += history_faults(f.read(), valued)
    for p in problems:
        print(p)
    if not problems:
        print("every option is documented: %s; accepted: %s" % (
            ", ".join("-%s (%s)" % o for o in valued), " ".join("-" + x for x in ignored)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
