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
JOURNAL = "JWC_TEMP.JNL"
SKIP = 77
# The byte of the exchange file whose lock is the run guard: far past any
# end a file has.
GUARD_BYTE = 1 << 62


def hold_run_guard(path):
    """Locks the byte of the run guard in the file at path, as a run does:
    a descriptor to close to let go. Natively only."""
    import fcntl
    fd = os.open(path, os.O_RDWR)
    try:
        fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, GUARD_BYTE, os.SEEK_SET)
    except OSError:
        os.close(fd)
        raise
    return fd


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
