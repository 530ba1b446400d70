"""Writes a generated C++ source of the repository, laid out by clang-format
with the repository's style, as the style check wants it. The generators in
this folder (make_pi_bits.py, make_sine_cosine_table.py) call it with the
path to write and the source's text; the first command-line argument, if
any, names the clang-format to run.
"""
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))


def write_formatted(out, text):
    """Formats text as the file out and writes it there, LF line ends."""
    clang_format = sys.argv[1] if len(sys.argv) > 1 else "clang-format"
    formatted = subprocess.run([clang_format, "--assume-filename=" + out], input=text,
                               capture_output=True, text=True, check=True, cwd=ROOT).stdout
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write(formatted)
    print("wrote", os.path.relpath(out, ROOT))
