#!/usr/bin/env bash
# Benchmarks ellfoci on two full-size exchange files (50000 lines, the
# limit), both seeded: a realistic drawing and one of ellipses only. Builds
# the Release command in build/bench (and the Windows build in
# build/bench-win32), writes the drawings, and times whole runs against the
# same file work done with plain tools (bench/baseline.sh), in pairs, with
# the peak memory; the Windows build runs under Wine beside it. Installs
# what it needs when it is missing.
#
#   scripts/bench.sh [--pairs N] [--no-wine] [--micro]
#
# --pairs N  timed pairs of each drawing after the warm-up (default 31)
# --no-wine  leaves the Windows build out
# --micro    also builds and runs the Google Benchmark microbenchmarks of
#            the writers, the line streams and the scanner
set -euo pipefail
cd "$(dirname "$0")/.."

pairs=31
wine=1
micro=0
while (($#)); do
  case "$1" in
    --pairs) pairs="$2"; shift 2 ;;
    --no-wine) wine=0; shift ;;
    --micro) micro=1; shift ;;
    *) echo "usage: scripts/bench.sh [--pairs N] [--no-wine] [--micro]" >&2; exit 2 ;;
  esac
done

packages=(cmake make g++ googletest python3 libbenchmark-dev time)
((wine)) && packages+=(g++-mingw-w64-i686 wine wine32:i386)
bash scripts/ensure-packages.sh "${packages[@]}"

cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=(ellfoci)
((micro)) && targets+=(ellfoci_bench)
cmake --build build/bench -j "$(nproc)" --target "${targets[@]}" >/dev/null

scratch=$(mktemp -d)
cleanup() {
  # The Wine server this script started, in its own prefix, and nothing else.
  if ((wine)); then WINEPREFIX=$PWD/build/bench-win32/wineprefix wineserver -k 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

wine_opts=()
if ((wine)); then
  cmake -S . -B build/bench-win32 -DCMAKE_BUILD_TYPE=Release --no-warn-unused-cli \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake >/dev/null
  cmake --build build/bench-win32 -j "$(nproc)" --target ellfoci >/dev/null
  prefix=$PWD/build/bench-win32/wineprefix
  mkdir -p "$prefix"
  unset DISPLAY
  export WINEDEBUG=-all
  # One Wine server for every run, started first, so that no run waits
  # for a server to start or to linger on after it.
  WINEPREFIX=$prefix wineserver -p
  WINEPREFIX=$prefix wine wineboot >/dev/null 2>&1
  wine_opts=(--exe build/bench-win32/ellfoci.exe --wine-prefix "$prefix")
fi

python3 bench/make_drawing.py "$scratch/realistic.txt"
python3 bench/make_drawing.py "$scratch/ellipses.txt" --only-ellipses
python3 bench/run_bench.py --binary build/bench/ellfoci --pairs "$pairs" \
  --drawing realistic="$scratch/realistic.txt" --drawing ellipses="$scratch/ellipses.txt" \
  ${wine_opts[@]+"${wine_opts[@]}"}

if ((micro)); then
  echo "== microbenchmarks"
  build/bench/bench/ellfoci_bench
fi
