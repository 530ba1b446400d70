# Sourced by scripts/test.sh and scripts/test-reliability.sh: each suite's
# outcome is kept in one file as the suite ends, and the script ends with a
# summary of them (tests/suite_summary.py): each suite's tests passed,
# failed and skipped, as its own CTest run counted them, each skipped test
# with its reason, and the totals. A suite that fails stops none after it;
# the summary then exits non-zero. The script that opens the record prints
# the summary; a script it runs adds to the same record (ELLFOCI_SUITES
# names it) and leaves the summary to it.

# suites_open: a fresh record, unless a calling script holds one.
suites_open() {
  if [[ -n ${ELLFOCI_SUITES:-} ]]; then
    suites_owner=0
    return
  fi
  suites_owner=1
  mkdir -p build
  export ELLFOCI_SUITES=$PWD/build/suites.jsonl
  : >"$ELLFOCI_SUITES"
}

# suite_record NAME STATUS [NOTE]: a stage that is not a CTest run.
suite_record() {
  python3 tests/suite_summary.py add "$ELLFOCI_SUITES" "$1" "$2" --note "${3:-}"
}

# suite_ctest NAME PRESET: configures and builds the preset, then runs its
# tests; CTest writes its results in JUnit form for the count.
suite_ctest() {
  local name=$1 preset=$2
  local junit=$PWD/build/$preset/Testing/junit.xml status=0
  rm -f "$junit"
  if ! cmake --preset "$preset" >/dev/null || ! cmake --build --preset "$preset"; then
    suite_record "$name" 1 "the build failed"
    return 0
  fi
  ctest --preset "$preset" --output-junit "$junit" || status=$?
  python3 tests/suite_summary.py add "$ELLFOCI_SUITES" "$name" "$status" --junit "$junit"
}

# suites_close: the summary, from the script that opened the record; its
# status is the run's.
suites_close() {
  ((suites_owner)) || return 0
  python3 tests/suite_summary.py print "$ELLFOCI_SUITES"
}
