#!/usr/bin/env bash
# Installs what the reliability checks need when it is missing (clang with its
# sanitizer and libFuzzer runtime), then runs the whole unit, golden and
# reliability suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build/asan) and a bounded fuzz session (build/fuzz). Fails on any failure
# or finding, after a summary of both (scripts/suites.sh; run from
# scripts/test.sh, they go into its summary instead).
# bash scripts/test-reliability.sh [FUZZ_SECONDS] (default 90, or 60 on
# fewer than four cores, where the two builds take longer).
set -euo pipefail
cd "$(dirname "$0")/.."
fuzz_seconds=${1:-$(( $(nproc) >= 4 ? 90 : 60 ))}

# Debian's clang only recommends its sanitizer runtime: name it.
bash scripts/ensure-packages.sh cmake make g++ googletest python3 clang libclang-rt-14-dev

source scripts/suites.sh
suites_open

echo "== build with AddressSanitizer and UndefinedBehaviorSanitizer"
# The asan test preset sets ASAN_OPTIONS and UBSAN_OPTIONS: a sanitizer
# report exits with a status of its own (86, 87), never one the command uses
# (1 for its own failures, 255 for the copier's), so no case can pass on a
# sanitizer's exit; leaks count as findings.
suite_ctest asan asan

echo "== fuzzing"
# The session counts as one test; its statistics go with it to the summary.
mkdir -p build/fuzz
status=0
bash scripts/fuzz.sh "$fuzz_seconds" | tee build/fuzz/session.log || status=$?
suite_record fuzz "$status" "$(grep -m1 '^executions:' build/fuzz/session.log || true)"

suites_close
