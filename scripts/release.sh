#!/usr/bin/env bash
# Builds the 32-bit Windows release afresh and prints where it is:
# build/win32/release/ellfoci-<version>-win32.zip (ellfoci.exe,
# ellfoci-preview.exe, the Japanese and English guides, the example in
# examples/) and SHA256SUMS beside it. The same commit gives the same bytes
# on any machine of this kind; `sha256sum -c SHA256SUMS` in that folder
# checks a download against it. Installs what it needs when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-packages.sh cmake make g++-mingw-w64-i686 googletest python3
cmake --preset win32 >/dev/null
rm -rf build/win32/release
cmake --build --preset win32 --target release >/dev/null
(cd build/win32/release && sha256sum -c SHA256SUMS >/dev/null)
ls -1 "$PWD"/build/win32/release/*
