#!/usr/bin/env python3
"""Fails when an include in src/ runs up the layers.

The command is three layers, each a folder: exchange (the file format) at
the bottom, annotate (what each record does) on it, driver (the process) on
top. A file may include its own layer and the ones below, never one above:
exchange includes only exchange, annotate only exchange and annotate. Test
files may also include the shared test support ("support/...").

  check_layers.py SRC_DIR
"""
import os
import re
import sys

LAYERS = ["exchange", "annotate", "driver"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def violations(src):
    found = []
    for layer in LAYERS:
        allowed = set(LAYERS[: LAYERS.index(layer) + 1])
        folder = os.path.join(src, layer)
        for name in sorted(os.listdir(folder)):
            if not name.endswith((".h", ".cc")):
                continue
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                text = f.read()
            is_test = name.endswith("_test.cc")
            for target in INCLUDE.findall(text):
                top = target.split("/")[0] if "/" in target else None
                if is_test and top == "support":
                    continue
                if top not in allowed:
                    found.append("%s/%s includes \"%s\"" % (layer, name, target))
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1].strip())
        return 2
    src = sys.argv[1]
    missing = [l for l in LAYERS if not os.path.isdir(os.path.join(src, l))]
    if missing:
        print("FAIL: no layer folder", ", ".join(missing))
        return 1
    found = violations(src)
    for v in found:
        print("FAIL:", v)
    if not found:
        print("ok: every include stays in its layer or goes below it")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
