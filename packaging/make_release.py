#!/usr/bin/env python3
"""Packs the Windows release zip of ellfoci and its SHA256SUMS.

The zip holds one folder, ellfoci-VERSION/, so that extracting it anywhere
makes that one folder and scatters nothing. In it: the two executables
(stripped, as built), the two guides, the change history CHANGES.txt,
LICENSE.txt, and in examples/ the example exchange file with the preview's
picture of it. No JWC_TEMP.* file
stands at the folder's top: copied into the host's folder, it would land on
the host's own exchange file.

The zip is reproducible: the same inputs give the same bytes. Entries come
in a fixed order with fixed attributes, and every entry carries the date of
the commit being packed (SOURCE_DATE_EPOCH when set, else the commit's
date from git), not the clock's or the files'.

The guides and the change history are kept as UTF-8 with plain newlines in
the tree; the zip gets them as Notepad on every Windows version shows them
right: UTF-8 with a
byte-order mark and CR LF line ends, with the version filled in. LICENSE
(ASCII) gets CR LF line ends as LICENSE.txt.

  make_release.py --source-dir DIR --version V --exe EXE --preview-exe EXE
                  --out-dir DIR
"""
import argparse
import hashlib
import os
import subprocess
import sys
import time
import zipfile

BOM = b"\xef\xbb\xbf"
# The earliest date a zip entry can carry, for a tree outside git.
EPOCH_FALLBACK = 315532800  # 1980-01-01


def zip_name(version):
    return "ellfoci-%s-win32.zip" % version


def top_folder(version):
    return "ellfoci-%s" % version


def crlf(path):
    """The text file's bytes with CR LF line ends."""
    data = read(path)
    if b"\r" in data:
        raise SystemExit("%s: keep the file with plain newlines" % path)
    return data.replace(b"\n", b"\r\n")


def guide(path, version):
    """A guide's, or the change history's, text as shipped: version filled
    in, BOM, CR LF."""
    text = crlf(path).decode("utf-8").replace("@PROJECT_VERSION@", version)
    return BOM + text.encode("utf-8")


def source_date(source_dir):
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        out = subprocess.run(["git", "-C", source_dir, "log", "-1", "--format=%ct"],
                             capture_output=True, text=True, check=True).stdout.strip()
        return int(out)
    except (OSError, subprocess.CalledProcessError, ValueError):
        return EPOCH_FALLBACK


def read(path):
    with open(path, "rb") as f:
        return f.read()


def entries(opts):
    """(name in the zip, bytes), in the zip's order."""
    src = opts.source_dir
    top = top_folder(opts.version) + "/"
    return [(top + name, data) for name, data in [
        ("ellfoci.exe", read(opts.exe)),
        ("ellfoci-preview.exe", read(opts.preview_exe)),
        ("README-ja.txt", guide(os.path.join(src, "packaging", "README-ja.txt.in"), opts.version)),
        ("README-en.txt", guide(os.path.join(src, "packaging", "README-en.txt.in"), opts.version)),
        ("CHANGES.txt", guide(os.path.join(src, "packaging", "CHANGES.txt.in"), opts.version)),
        ("LICENSE.txt", crlf(os.path.join(src, "LICENSE"))),
        ("examples/JWC_TEMP.TXT", read(os.path.join(src, "examples", "JWC_TEMP.TXT"))),
        ("examples/JWC_TEMP.svg", read(os.path.join(src, "docs", "example.svg"))),
    ]]


def write_zip(path, files, epoch):
    date = time.gmtime(max(epoch, EPOCH_FALLBACK))[:6]
    with zipfile.ZipFile(path, "w") as z:
        for name, data in files:
            info = zipfile.ZipInfo(name, date_time=date)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0  # MS-DOS attributes, as a Windows zip has
            info.external_attr = 0x20  # archive
            z.writestr(info, data, compresslevel=9)


def main():
    ap = argparse.ArgumentParser()
    for name in ("--source-dir", "--version", "--exe", "--preview-exe", "--out-dir"):
        ap.add_argument(name, required=True)
    opts = ap.parse_args()
    os.makedirs(opts.out_dir, exist_ok=True)
    name = zip_name(opts.version)
    path = os.path.join(opts.out_dir, name)
    files = entries(opts)
    partial = path + ".partial"
    write_zip(partial, files, source_date(opts.source_dir))
    os.replace(partial, path)
    with open(path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    # The format sha256sum -c reads: the digest, two blanks, the name.
    with open(os.path.join(opts.out_dir, "SHA256SUMS"), "w", newline="\n") as f:
        f.write("%s  %s\n" % (digest, name))
    print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
