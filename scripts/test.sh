#!/usr/bin/env bash
# Installs what the tests need when it is missing, then builds and tests
# ellfoci natively, as the 32-bit Windows executable under Wine, and with the
# sanitizers and a bounded fuzz run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-packages.sh cmake make g++ googletest python3 mount strace clang-format clang-tidy libmpfr-dev g++-mingw-w64-i686 wine wine32:i386

echo "== native build"
cmake --preset native >/dev/null
cmake --build --preset native
ctest --preset native

echo "== 32-bit Windows build, under Wine"
cmake --preset win32 >/dev/null
cmake --build --preset win32
# One Wine server for the whole run, started before the tests: otherwise each
# test waits for Wine's lingering services.
export WINEPREFIX="$PWD/build/win32/wineprefix" WINEDEBUG=-all
unset DISPLAY
wineserver -k 2>/dev/null || true  # a server left from an earlier run
mkdir -p "$WINEPREFIX"
wineserver -p
wine wineboot >/dev/null 2>&1
trap 'wineserver -k || true' EXIT
ctest --preset win32
echo "== not run under Wine, and why"
python3 tests/skipped_tests.py build/win32

echo "== sanitizers and fuzzing"
bash scripts/test-reliability.sh
