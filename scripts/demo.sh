#!/usr/bin/env bash
# Builds ellfoci and runs it on the example drawing in a scratch folder, as a
# host would, then prints the rewritten exchange file and draws the drawing
# with the command's output over it as build/example.svg.
#
#   scripts/demo.sh            the demo; the tree is left as it is
#   scripts/demo.sh --refresh  also copies the picture over the tracked
#                              docs/example.svg, which the release ships
#                              and its test compares with
refresh=0
case "${1:-}" in
  "") ;;
  --refresh) refresh=1 ;;
  *) echo "usage: scripts/demo.sh [--refresh]" >&2; exit 2 ;;
esac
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
"$build/tools/preview/ellfoci-preview" examples/JWC_TEMP.TXT "$scratch/JWC_TEMP.TXT" build/example.svg
echo "== the drawing with its annotation: build/example.svg"
if ((refresh)); then
  cp build/example.svg docs/example.svg
  echo "== copied over docs/example.svg: review the change before committing it"
fi
