#!/usr/bin/env python3
"""Checks that the tracked sources keep the repository's style.

C++ sources must be as clang-format leaves them with the root .clang-format;
every text file outside the data folders that .editorconfig exempts (the
exchange files of the golden cases, the preview's test data and the
examples, which hold CR LF and Shift_JIS as the host writes them) must be
UTF-8 with LF line ends, no trailing blanks and a final newline. Prints each
file that differs and exits 1; usage: check_style.py SOURCE_DIR [CLANG_FORMAT]
"""
import os
import subprocess
import sys

DATA = ("tests/golden/", "tools/preview/testdata/", "examples/")
CPP = (".cc", ".h")
BINARY = (".png", ".zip")
# Files whose lines may end with a blank (.editorconfig says why).
KEEP_TRAILING = ("docs/exchange-file.md",)


def tracked(root):
    """The tracked files, or every file when the tree is not a checkout."""
    try:
        out = subprocess.run(["git", "-C", root, "ls-files", "-z"], capture_output=True,
                             check=True).stdout
        return [p for p in out.decode("utf-8").split("\0") if p]
    except (OSError, subprocess.CalledProcessError):
        names = []
        for top, dirs, files in os.walk(root):
            dirs[:] = [d for d in dirs if d not in (".git", "build")]
            names += [os.path.relpath(os.path.join(top, f), root) for f in files]
        return names


def text_faults(data, keep_trailing):
    faults = []
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        return ["not UTF-8"]
    if "\r" in text:
        faults.append("CR in line ends")
    if text and not text.endswith("\n"):
        faults.append("no final newline")
    if not keep_trailing and any(line != line.rstrip(" \t") for line in text.split("\n")):
        faults.append("trailing blanks")
    return faults


def main():
    root = sys.argv[1]
    clang_format = sys.argv[2] if len(sys.argv) > 2 else "clang-format"
    failures = []
    cpp = []
    for rel in tracked(root):
        path = os.path.join(root, rel)
        if rel.startswith(DATA) or rel.endswith(BINARY) or os.path.islink(path):
            continue
        if not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            faults = text_faults(f.read(), rel in KEEP_TRAILING)
        failures += ["%s: %s" % (rel, fault) for fault in faults]
        if rel.endswith(CPP):
            cpp.append(rel)
    proc = subprocess.run([clang_format, "--dry-run", "--Werror", "--style=file"] + cpp, cwd=root,
                          capture_output=True, text=True)
    if proc.returncode != 0:
        named = sorted({line.split(":")[0] for line in proc.stderr.splitlines()
                        if ": error:" in line})
        failures += ["%s: not as clang-format writes it" % n for n in named] or [proc.stderr]
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
