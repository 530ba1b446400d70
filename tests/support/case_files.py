"""Files and folders for the case scripts that run the real executable.

Whole files in and out, and a small file system of a given size to run in.
"""
import os
import subprocess


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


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
