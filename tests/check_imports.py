#!/usr/bin/env python3
"""Checks that a Windows executable imports only system DLLs, so that users
can drop the one file beside the host with no runtime DLLs to find."""
import subprocess
import sys

ALLOWED = {"kernel32.dll", "msvcrt.dll"}

objdump, exe = sys.argv[1], sys.argv[2]
dump = subprocess.run([objdump, "-p", exe], capture_output=True, text=True, check=True).stdout
dlls = [line.split(":", 1)[1].strip() for line in dump.splitlines() if "DLL Name:" in line]
others = [d for d in dlls if d.lower() not in ALLOWED]
print("imports:", ", ".join(dlls))
if not dlls or others:
    print("not a system DLL:", ", ".join(others) if others else "(no imports found)")
    sys.exit(1)
