"""Files and folders for the case scripts that run the real executable.

Whole files in and out, drawings of a given length, and a small file
system of a given size to run in.
"""
import os
import subprocess

# The command's two names in its folder, and the status a case script
# exits with when its case cannot be made where it runs.
EXCHANGE = "JWC_TEMP.TXT"
WORK = "JWC_TEMP.$$$"
SKIP = 77


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def drawing(lines, every):
    """An exchange file of `lines` lines: comments of about 100 characters,
    with an ellipse record in every `every`-th line. Each ellipse adds
    thirteen lines to the output; where the output stays within the line
    limit, a run on the output of a run is accepted too."""
    out = []
    for i in range(lines):
        if i % every == 0:
            out.append(b"ci %d 50 50 0 0 0.6 0" % (i % 1000))
        else:
            out.append(b"# line %06d " % i + b"x" * 86)
    return b"".join(line + b"\r\n" for line in out)


def mount_tmpfs(folder, size):
    """Mounts a tmpfs of size bytes on folder; returns None or why not."""
    if os.geteuid() != 0:
        return "needs root to mount a small file system"
    try:
        proc = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%d" % size, "tmpfs", folder],
                              capture_output=True)
    except OSError as e:
        return "cannot run mount: %s" % e
    if proc.returncode != 0:
        return "cannot mount a tmpfs here: " + proc.stderr.decode(errors="replace").strip()
    return None
