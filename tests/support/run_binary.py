"""Runs a built executable the way the end-to-end checks need it.

A cross build's executable runs through its emulator (CMake's
CMAKE_CROSSCOMPILING_EMULATOR, a ';'-separated list: Wine for the Windows
build). Standard input is empty, as when the host starts the command. A
Windows program's console streams end their lines with CR LF, as consoles
do there; they are folded to plain newlines so that both builds compare
with the same expected text. Files are never folded.
"""
import os
import re
import subprocess


def emulator_list(emulator):
    """The emulator command as a list: [] for a native build."""
    return [e for e in emulator.split(";") if e]


def command_line(binary, emulator, args, wrapper=()):
    """The command that runs binary with args: under the wrapper (a tracer),
    if any, and the emulator, if any."""
    return list(wrapper) + emulator_list(emulator) + [os.path.abspath(binary)] + list(args)


def fold(binary, data):
    """A console stream of binary as both builds compare it."""
    return data.replace(b"\r\n", b"\n") if binary.lower().endswith(".exe") else data


def run(binary, emulator, args, cwd, timeout=300, wrapper=(), environment=None):
    """Runs binary with args in cwd, under the command line wrapper if given
    (a tracer), with the variables of environment (a dict) added to this
    process's; returns (status, stdout, stderr), the status as the low byte a
    parent sees (255 for -1)."""
    env = dict(os.environ, **environment) if environment else None
    proc = subprocess.run(command_line(binary, emulator, args, wrapper),
                          cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=timeout, env=env)
    return proc.returncode & 0xFF, fold(binary, proc.stdout), fold(binary, proc.stderr)


def start(binary, emulator, args, cwd):
    """Starts binary with args in cwd and returns the subprocess.Popen, its
    console streams as pipes, for a test that stops it or runs another
    beside it. Under Wine the Popen's process is the Windows program's own,
    so a signal sent to it stops the program."""
    return subprocess.Popen(command_line(binary, emulator, args),
                            cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)


# A failure's message, which a reason line follows.
MESSAGE = re.compile(rb"^(Cannot (open|read|write) file: |Too many lines: )")


def without_reasons(err):
    """err with the reason line after each failure message taken out, for a
    check of the messages themselves; a message without its reason line
    keeps "<no reason line>" in its place, so that such a check fails."""
    lines = err.split(b"\n")
    out = []
    i = 0
    while i < len(lines):
        out.append(lines[i])
        if MESSAGE.match(lines[i]):
            if i + 1 < len(lines) and lines[i + 1] and not MESSAGE.match(lines[i + 1]):
                i += 2
                continue
            out.append(b"<no reason line>")
        i += 1
    return b"\n".join(out)
