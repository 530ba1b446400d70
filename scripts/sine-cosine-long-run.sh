#!/usr/bin/env bash
# Checks the sine and cosine against MPFR on many arguments: the suite's
# hard cases and seeded sample (every binade, reduced angles near pi/4,
# near multiples of pi/4 and pi/2, huge arguments, the annotation's angles)
# at a length of its own. Builds the native preset's check
# (tests/numeric_checks/sine_cosine_mpfr_check.cc) first.
#
#   scripts/sine-cosine-long-run.sh [COUNT [SEED]]
#
# COUNT defaults to 10000000 (about a minute and a half), SEED to 1;
# --hardest is passed on when given as a third argument, to list the
# arguments nearest to a half-way point.
set -euo pipefail
cd "$(dirname "$0")/.."
count="${1:-10000000}"
seed="${2:-1}"
bash scripts/ensure-packages.sh cmake make g++ googletest python3 libmpfr-dev
cmake --preset native >/dev/null
cmake --build --preset native --target sine_cosine_mpfr_check >/dev/null
time build/native/sine_cosine_mpfr_check --count "$count" --seed "$seed" ${3:+"$3"}
