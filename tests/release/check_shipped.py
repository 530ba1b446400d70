#!/usr/bin/env python3
"""Checks what ships: the example's result, and the release zip itself.

  check_shipped.py example --source-dir DIR --ellfoci EXE --preview EXE
                   [--emulator CMD]
      runs the command on examples/JWC_TEMP.TXT in a fresh folder, as the
      host would: the result must be examples/expected/JWC_TEMP.TXT byte for
      byte, and the preview's picture of the two must be docs/example.svg

  check_shipped.py zip --source-dir DIR --version V --zip ZIP --sums SUMS
                   --exe EXE --preview-exe EXE --objdump OBJDUMP
                   [--emulator CMD]
      unpacks the zip into a fresh folder and checks its entries, the
      guides' encoding and line ends, the checksum, that the executables are
      the ones built, their imports, version resources and fixed time
      stamps, that packing the same files again gives the same bytes, and
      then runs the unpacked executables (under
      the emulator) on the shipped example as above: the file a user
      downloads is the file that is tested
"""
import argparse
import calendar
import hashlib
import os
import re
import struct
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "packaging"))
import make_release  # noqa: E402
import run_binary  # noqa: E402

read = make_release.read

ENTRIES = [
    "ellfoci.exe",
    "ellfoci-preview.exe",
    "README-ja.txt",
    "README-en.txt",
    "examples/JWC_TEMP.TXT",
    "examples/JWC_TEMP.svg",
]
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll"}


class Checks:
    """Collects failures, so that one run shows all of them."""

    def __init__(self):
        self.failures = []

    def expect(self, ok, what):
        if not ok:
            self.failures.append(what)
        return ok

    def done(self, title):
        for f in self.failures:
            print("FAIL:", f)
        if not self.failures:
            print("ok:", title)
        return 1 if self.failures else 0


def first_difference(a, b):
    n = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
    return "first difference at byte %d: %r vs %r" % (n, a[n:n + 40], b[n:n + 40])


def check_run(checks, ellfoci, preview, emulator, example, expected, picture):
    """Runs ellfoci beside a copy of the example, then the preview on the
    two, each in a fresh folder."""
    with tempfile.TemporaryDirectory(prefix="ellfoci-shipped-") as scratch:
        run = os.path.join(scratch, "run")
        os.mkdir(run)
        with open(os.path.join(run, "JWC_TEMP.TXT"), "wb") as f:
            f.write(example)
        status, out, err = run_binary.run(ellfoci, emulator, [], run)
        checks.expect(status == 0 and out == b"" and err == b"",
                      "ellfoci: status %d, stdout %r, stderr %r" % (status, out, err))
        checks.expect(sorted(os.listdir(run)) == ["JWC_TEMP.TXT"],
                      "ellfoci left %s" % sorted(os.listdir(run)))
        result = read(os.path.join(run, "JWC_TEMP.TXT"))
        checks.expect(result == expected,
                      "the example's result differs from examples/expected/JWC_TEMP.TXT: "
                      + first_difference(result, expected))

        draw = os.path.join(scratch, "draw")
        os.mkdir(draw)
        with open(os.path.join(draw, "BEFORE.TXT"), "wb") as f:
            f.write(example)
        with open(os.path.join(draw, "AFTER.TXT"), "wb") as f:
            f.write(result)
        status, out, err = run_binary.run(preview, emulator, ["BEFORE.TXT", "AFTER.TXT", "out.svg"],
                                          draw)
        checks.expect(status == 0 and err == b"",
                      "ellfoci-preview: status %d, stderr %r" % (status, err))
        svg = os.path.join(draw, "out.svg")
        drawn = read(svg) if os.path.exists(svg) else b""
        checks.expect(drawn == picture,
                      "the preview's picture differs from the shipped one: "
                      + first_difference(drawn, picture))


def example(opts):
    checks = Checks()
    src = opts.source_dir
    check_run(checks, opts.ellfoci, opts.preview, opts.emulator,
              read(os.path.join(src, "examples", "JWC_TEMP.TXT")),
              read(os.path.join(src, "examples", "expected", "JWC_TEMP.TXT")),
              read(os.path.join(src, "docs", "example.svg")))
    return checks.done("the example's result and picture")


def check_guide(checks, name, data, version):
    if not checks.expect(data.startswith(make_release.BOM), name + ": no UTF-8 byte-order mark"):
        return
    try:
        text = data[3:].decode("utf-8")
    except UnicodeDecodeError as e:
        checks.expect(False, "%s: not UTF-8: %s" % (name, e))
        return
    checks.expect(text.endswith("\r\n"), name + ": does not end with CR LF")
    checks.expect(re.search(r"(?<!\r)\n", text) is None, name + ": a line ends with LF alone")
    checks.expect(re.search(r"\r(?!\n)", text) is None, name + ": a lone CR")
    checks.expect("@PROJECT_VERSION@" not in text, name + ": the version placeholder is left")
    checks.expect(version in text, "%s: does not name the version %s" % (name, version))
    for must in ("ellfoci.exe", "ellfoci-preview.exe", "JWC_TEMP.TXT", "JWC_TEMP.$$$",
                 "Cannot open file", "-t1", "50000", "L1 + L2 ="):
        checks.expect(must in text, "%s: does not mention %s" % (name, must))
    if name.endswith("-ja.txt"):
        japanese = sum(1 for ch in text if "\u3040" <= ch <= "\u30ff" or "\u4e00" <= ch <= "\u9fff")
        checks.expect(japanese > 1000, "%s: only %d Japanese characters" % (name, japanese))


def utf16(text):
    return text.encode("utf-16-le")


def check_exe(checks, name, data, version, objdump, path):
    # The PE header's time stamp: fixed, not the link's time.
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    checks.expect(data[pe:pe + 4] == b"PE\0\0", name + ": not a PE file")
    stamp = struct.unpack_from("<I", data, pe + 8)[0]
    checks.expect(stamp == 0, "%s: time stamp %#x in its header" % (name, stamp))
    # The version resource, as Explorer's Properties show it: each key, NUL
    # padding, and its value, in UTF-16.
    for key, value in (("FileVersion", version), ("ProductVersion", version),
                       ("ProductName", "ellfoci"), ("OriginalFilename", name),
                       ("FileDescription", None)):
        pattern = re.escape(utf16(key)) + b"(?:\0\0)+" + (re.escape(utf16(value)) if value
                                                       else b"(?:[^\0]\0){8,}")
        checks.expect(re.search(pattern, data) is not None,
                      "%s: no %s %s in its version resource" % (name, key, value or "text"))
    dump = subprocess.run([objdump, "-p", path], capture_output=True, text=True).stdout
    dlls = [line.split(":", 1)[1].strip().lower() for line in dump.splitlines()
            if "DLL Name:" in line]
    checks.expect(dlls and set(dlls) <= SYSTEM_DLLS, "%s imports %s" % (name, dlls))


def release(opts):
    checks = Checks()
    data = read(opts.zip)
    name = os.path.basename(opts.zip)
    checks.expect(name == make_release.zip_name(opts.version), "zip named " + name)

    # The checksum file, as sha256sum -c reads it.
    sums = read(opts.sums).decode("ascii", "replace")
    digest = hashlib.sha256(data).hexdigest()
    checks.expect(sums == "%s  %s\n" % (digest, name),
                  "SHA256SUMS reads %r, expected the digest %s of %s" % (sums, digest, name))

    with zipfile.ZipFile(opts.zip) as z:
        names = z.namelist()
        checks.expect(names == ENTRIES, "zip entries %s, expected %s" % (names, ENTRIES))
        checks.expect(not any(n.upper().startswith("JWC_TEMP.") for n in names),
                      "a JWC_TEMP file at the zip's top")
        checks.expect(z.testzip() is None, "a damaged zip entry")
        dates = {i.date_time for i in z.infolist()}
        checks.expect(len(dates) == 1, "entries with different dates: %s" % sorted(dates))
        with tempfile.TemporaryDirectory(prefix="ellfoci-unpacked-") as unpacked:
            z.extractall(unpacked)
            shipped = {n: read(os.path.join(unpacked, n)) for n in names}
            for guide in ("README-ja.txt", "README-en.txt"):
                if guide in shipped:
                    check_guide(checks, guide, shipped[guide], opts.version)
            for exe, built in (("ellfoci.exe", opts.exe), ("ellfoci-preview.exe", opts.preview_exe)):
                if exe in shipped:
                    checks.expect(shipped[exe] == read(built), exe + ": not the executable built")
                    check_exe(checks, exe, shipped[exe], opts.version, opts.objdump,
                              os.path.join(unpacked, exe))
            if set(ENTRIES) <= set(names):
                check_run(checks, os.path.join(unpacked, "ellfoci.exe"),
                          os.path.join(unpacked, "ellfoci-preview.exe"), opts.emulator,
                          shipped["examples/JWC_TEMP.TXT"],
                          read(os.path.join(opts.source_dir, "examples", "expected",
                                            "JWC_TEMP.TXT")),
                          shipped["examples/JWC_TEMP.svg"])

    # Packing the same files again, with the date the zip carries, gives the
    # same bytes.
    with tempfile.TemporaryDirectory(prefix="ellfoci-again-") as again:
        env = dict(os.environ)
        if len(dates) == 1:
            env["SOURCE_DATE_EPOCH"] = str(calendar.timegm(next(iter(dates)) + (0, 0, 0)))
        subprocess.run([sys.executable, make_release.__file__, "--source-dir", opts.source_dir,
                        "--version", opts.version, "--exe", opts.exe, "--preview-exe",
                        opts.preview_exe, "--out-dir", again],
                       check=True, capture_output=True, env=env)
        checks.expect(read(os.path.join(again, name)) == data,
                      "packing the same files again gives other bytes")
    return checks.done("the release zip " + name)


def main():
    ap = argparse.ArgumentParser()
    sub = ap.add_subparsers(dest="what", required=True)
    ex = sub.add_parser("example")
    for arg in ("--source-dir", "--ellfoci", "--preview"):
        ex.add_argument(arg, required=True)
    ex.add_argument("--emulator", default="")
    rel = sub.add_parser("zip")
    for arg in ("--source-dir", "--version", "--zip", "--sums", "--exe", "--preview-exe",
                "--objdump"):
        rel.add_argument(arg, required=True)
    rel.add_argument("--emulator", default="")
    opts = ap.parse_args()
    return example(opts) if opts.what == "example" else release(opts)


if __name__ == "__main__":
    sys.exit(main())
