#!/usr/bin/env bash
# Builds the 32-bit Windows executable and packs the release zip:
# ellfoci.exe (stripped), README.md and the example exchange file.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v i686-w64-mingw32-g++-posix >/dev/null || [ ! -d /usr/src/googletest ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends cmake make g++-mingw-w64-i686 googletest python3 >/dev/null
fi
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target ellfoci
(cd build/win32 && cpack -G ZIP >/dev/null)
ls build/win32/ellfoci-*-win32.zip
