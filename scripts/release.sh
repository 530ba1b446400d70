#!/usr/bin/env bash
# Builds the 32-bit Windows executable and packs the release zip:
# ellfoci.exe (stripped), README.md and the example exchange file.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-packages.sh cmake make g++-mingw-w64-i686 googletest python3
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target ellfoci
(cd build/win32 && cpack -G ZIP >/dev/null)
ls build/win32/ellfoci-*-win32.zip
