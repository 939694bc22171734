#!/usr/bin/env bash
# Installs what is missing, checks that modules include only what they declare, builds the whole
# tree once (scripts/build.sh: the program as users get it, every suite and the benchmarks) and
# runs every test there once while the sanitizer builds compile beside it (scripts/sanitize.sh:
# ASan+UBSan over the readers of outside input and the pixel walkers, TSan over the threaded
# suites), then their runs and the fuzzers.
# The suites run under a virtual display because the renderer and whole-program tests need X. No
# test gets a second try: a test that depends on the machine's load waits for its condition with a
# generous cap, and suites that measure the program under their own load only run alone (vd_test
# SERIAL); the whole-program roads take three job slots each, on X displays of their own (HEAVY).
# Each stage prints "stage NAME: N s" (scripts/ci_budget.sh reads them).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${VD_BUILD_DIR:-build}
jobs=$(nproc)
# The plain build and two sanitizer builds, the fuzzers in the ASan one, outgrow ccache's default
# 5 GB.
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-30G}

stage() {
  local name=$1 started=$SECONDS status=0
  shift
  "$@" || status=$?
  echo "stage $name: $((SECONDS - started)) s"
  return $status
}

build_all() {
  VD_BUILD_DIR=$build_dir bash scripts/build.sh
}

tests_log=$build_dir/tests.log
# -noreset: by default the X server resets when its last client leaves, and refuses connections
# while it does; with the suites starting and ending at any moment, a test that connected then
# failed at once with "could not connect to display".
run_tests() {
  xvfb-run -a -s "-noreset -screen 0 1920x1080x24 -nolisten tcp" \
    ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" --timeout 600 --no-tests=error \
    2>&1 | tee "$tests_log"
}

# A failed run's story ends the output, where a reader of its tail looks: each failed test's
# heading and the lines of its output that say what failed (at most 30 a test), then ctest's list.
failed_tests_summary() {
  echo "---- failed tests ----"
  awk '
    /Test +#[0-9]+: .*\*\*\*(Failed|Timeout|Exception|Not Run)/ { print; inside = 1; shown = 0; next }
    /^ *Start +[0-9]+: |^ *[0-9]+\/[0-9]+ Test +#/ { inside = 0 }
    inside && shown < 30 && /Failure|FAILED|Expected|Which is|Value of|Actual|rror|Sanitizer|SUMMARY|what\(\)|Timeout|Assertion|[Ss]ignal/ {
      print "    " $0; shown++
    }
  ' "$tests_log"
  sed -n '/tests FAILED:/,$p' "$tests_log"
}

# The sanitizer builds and the fuzzers compile while the plain tests run, at the lowest priority:
# the tests leave cores unused while they wait for windows, sockets and programs, and a compile at
# nice 19 takes little more than what they leave. Its log follows the tests'.
sanitized_log=$build_dir/sanitized_builds.log
# Run in a background subshell: the priority and the switch reach only its children.
build_sanitized() {
  local started=$SECONDS status=0
  renice -n 19 -p "$BASHPID" > /dev/null
  export VD_BUILD_ONLY=1
  { bash scripts/sanitize.sh && bash scripts/fuzz.sh; } > "$sanitized_log" 2>&1 || status=$?
  echo "stage sanitizer_builds: $((SECONDS - started)) s (beside the tests)" >> "$sanitized_log"
  return $status
}

stage install bash scripts/install_deps.sh
stage layering python3 scripts/check_layering.py
stage architecture_page python3 scripts/check_architecture_page.py
stage build build_all
# A process group of its own (job control on for that one start), so that its priority is raised
# as one and an interrupted run stops it.
set -m
build_sanitized &
builds=$!
set +m
trap 'kill -- "-$builds" 2> /dev/null || true' EXIT
tests_status=0
stage tests run_tests || tests_status=$?
# What is left of the builds once the tests end takes a fair share again: at the lowest priority,
# another program busy on the same cores would hold it back for good. Taking a lowered priority
# back needs root, as CI runs; elsewhere the builds stay where they were.
renice -n 0 -g "$builds" > /dev/null 2>&1 || true
# A failed build shows in its log; the sanitizer stage then compiles what is missing and fails.
wait "$builds" || true
cat "$sanitized_log"
if [ "$tests_status" != 0 ]; then
  failed_tests_summary
  exit "$tests_status"
fi
stage sanitizers bash scripts/sanitize.sh
# After the sanitizer run, whose build holds the fuzzers' modules.
stage fuzz bash scripts/fuzz.sh
