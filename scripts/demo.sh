#!/usr/bin/env bash
# Builds ellfoci and runs it on the example drawing in a scratch folder, as a
# host would, then prints the rewritten exchange file and draws the drawing
# with the command's output over it as docs/example.svg.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-packages.sh cmake make g++ googletest python3
cmake --preset native >/dev/null
cmake --build --preset native --target ellfoci ellfoci-preview >/dev/null
build=$PWD/build/native

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp examples/JWC_TEMP.TXT "$scratch/"
(cd "$scratch" && "$build/ellfoci")
echo "== JWC_TEMP.TXT after the run (Shift_JIS shown as UTF-8):"
if command -v iconv >/dev/null; then
  iconv -f CP932 -t UTF-8 "$scratch/JWC_TEMP.TXT" | tr -d '\r'
else
  tr -d '\r' <"$scratch/JWC_TEMP.TXT"
fi
mkdir -p docs
"$build/tools/preview/ellfoci-preview" examples/JWC_TEMP.TXT "$scratch/JWC_TEMP.TXT" docs/example.svg
echo "== the drawing with its annotation: docs/example.svg"
