#!/usr/bin/env bash
# Installs what the reliability checks need when it is missing (clang with its
# sanitizer and libFuzzer runtime), then runs the whole unit, golden and
# reliability suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build/asan) and a bounded fuzz session (build/fuzz). Fails on any failure
# or finding. bash scripts/test-reliability.sh [FUZZ_SECONDS] (default 90, or
# 60 on fewer than four cores, where the two builds take longer).
set -euo pipefail
cd "$(dirname "$0")/.."
fuzz_seconds=${1:-$(( $(nproc) >= 4 ? 90 : 60 ))}

# Debian's clang only recommends its sanitizer runtime: name it.
bash scripts/ensure-packages.sh cmake make g++ googletest python3 clang libclang-rt-14-dev

echo "== build with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan >/dev/null
cmake --build --preset asan
# The asan test preset sets ASAN_OPTIONS and UBSAN_OPTIONS: a sanitizer
# report exits with a status of its own (86, 87), never one the command uses
# (1 for its own failures, 255 for the copier's), so no case can pass on a
# sanitizer's exit; leaks count as findings.
ctest --preset asan
echo "== fuzzing"
bash scripts/fuzz.sh "$fuzz_seconds"
