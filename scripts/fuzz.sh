#!/usr/bin/env bash
# Builds the libFuzzer target with clang in build/fuzz and fuzzes the
# in-memory run for a bounded time: bash scripts/fuzz.sh [SECONDS] (default
# 60; a long session is e.g. bash scripts/fuzz.sh 3600). Fails on any
# finding: a crash, a sanitizer report, a broken property, a timeout or an
# out-of-memory input, whose reproducer is kept in build/fuzz/artifacts/<run>.
#
# The seeds are the golden cases' exchange files and the example drawing, as
# the fuzzer sees content (plain newlines), after four zero option bytes. What
# the fuzzer finds beyond them stays in build/fuzz/corpus for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[[ $seconds =~ ^[0-9]+$ && $seconds -gt 0 ]] || { echo "usage: $0 [SECONDS]" >&2; exit 2; }
command -v clang++ >/dev/null || { echo "clang++ is missing (scripts/test-reliability.sh installs it)" >&2; exit 2; }

build=$PWD/build/fuzz
echo "== building the fuzzer in build/fuzz"
mkdir -p "$build"
if ! { CC=clang CXX=clang++ cmake -S . -B "$build" -DELLFOCI_FUZZ=ON -DBUILD_TESTING=OFF \
         -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
       cmake --build "$build" --target ellfoci_fuzzer -j "$(nproc)"; } >"$build/build.log" 2>&1; then
  tail -40 "$build/build.log" >&2
  echo "the fuzzer did not build (build/fuzz/build.log)" >&2
  exit 1
fi
fuzzer=$build/fuzz/ellfoci_fuzzer
dict=$PWD/fuzz/ellfoci.dict

artifacts=$build/artifacts/$(date +%Y%m%d-%H%M%S)
rm -rf "$build/seeds"
mkdir -p "$build/seeds" "$build/corpus" "$artifacts" "$build/run"
python3 - "$build/seeds" tests/golden/cases/*/input examples <<'EOF'
import hashlib, os, sys
out = sys.argv[1]
for top in sys.argv[2:]:
    for root, dirs, files in os.walk(top):
        for name in files:
            path = os.path.join(root, name)
            if name == ".keep" or os.path.islink(path):
                continue
            with open(path, "rb") as f:
                content = f.read().replace(b"\r\n", b"\n")
            seed = b"\0\0\0\0" + content
            with open(os.path.join(out, hashlib.sha1(seed).hexdigest()), "wb") as f:
                f.write(seed)
EOF

# A few workers: CI may have only two cores.
workers=$(( $(nproc) / 2 ))
(( workers < 1 )) && workers=1
(( workers > 4 )) && workers=4
rm -f "$build"/run/fuzz-*.log
echo "== fuzzing for ${seconds} s with $workers workers"
status=0
(cd "$build/run" && "$fuzzer" -jobs="$workers" -workers="$workers" \
  -max_total_time="$seconds" -max_len=16384 -timeout=10 -dict="$dict" -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$build/corpus" "$build/seeds" >/dev/null 2>&1) || status=$?

runs=$(awk '/stat::number_of_executed_units:/ {n += $2} END {print n + 0}' \
  "$build"/run/fuzz-*.log 2>/dev/null || echo 0)
found=$(find "$artifacts" -type f ! -name 'slow-unit-*' | wc -l)
echo "executions: $runs, corpus: $(ls "$build/corpus" | wc -l) inputs"
if (( status != 0 || found > 0 )); then
  echo "FINDING (status $status); reproducers in ${artifacts#$PWD/}:" >&2
  ls "$artifacts" >&2
  finding='ERROR: |runtime error|property does not hold|timeout'
  log=$(grep -a -l -E "$finding" "$build"/run/fuzz-*.log 2>/dev/null | head -1 || true)
  [[ -n $log ]] && grep -a -m1 -A30 -E "$finding" "$log" >&2
  echo "reproduce with: build/fuzz/fuzz/ellfoci_fuzzer ${artifacts#$PWD/}/<file>" >&2
  exit 1
fi
rmdir "$artifacts" 2>/dev/null || true
echo "no findings"

# A long session leaves thousands of inputs; a merge keeps the few that reach
# all the code they reach, so that the next run starts quickly.
if (( $(ls "$build/corpus" | wc -l) > 2000 )); then
  rm -rf "$build/corpus.min" && mkdir "$build/corpus.min"
  if (cd "$build/run" && "$fuzzer" -merge=1 -max_len=16384 "$build/corpus.min" "$build/corpus") \
      >"$build/merge.log" 2>&1; then
    rm -rf "$build/corpus" && mv "$build/corpus.min" "$build/corpus"
    echo "corpus merged to $(ls "$build/corpus" | wc -l) inputs"
  else
    echo "corpus merge failed (build/fuzz/merge.log); corpus kept" >&2
  fi
fi
