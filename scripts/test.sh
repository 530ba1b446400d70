#!/usr/bin/env bash
# Installs what the tests need when it is missing, then builds and tests
# ellfoci natively, as the 32-bit Windows executable under Wine, and with the
# sanitizers and a bounded fuzz run. Ends with a summary of each suite
# (scripts/suites.sh): a suite that fails stops none after it, and the
# script exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-packages.sh cmake make g++ googletest python3 mount strace clang-format clang-tidy libmpfr-dev g++-mingw-w64-i686 wine wine32:i386
source scripts/suites.sh
suites_open

echo "== native build"
suite_ctest native native

echo "== 32-bit Windows build, under Wine"
# The suite runs in the build's own Wine prefix: WINEPREFIX is unset, so
# that CTest takes the build's, and makes it before it lists the tests
# (cmake/wine_prefix.cmake). One Wine server for the whole run, started
# first: otherwise each test waits for Wine's lingering services.
prefix=$PWD/build/win32/wineprefix
unset WINEPREFIX DISPLAY
export WINEDEBUG=-all
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true  # a server left from an earlier run
mkdir -p "$prefix"
WINEPREFIX=$prefix wineserver -p
trap 'WINEPREFIX=$prefix wineserver -k || true' EXIT
suite_ctest win32 win32

echo "== sanitizers and fuzzing"
bash scripts/test-reliability.sh || suite_record reliability $? "scripts/test-reliability.sh stopped"

suites_close
