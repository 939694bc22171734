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

run_tests() {
  xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
    ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" --timeout 600 --no-tests=error
}

# The sanitizer builds and the fuzzers compile while the plain tests run, in the idle scheduling
# class: the tests leave cores unused while they wait for windows, sockets and programs, and an idle
# compile takes only what the tests leave. Its log follows the tests'.
sanitized_log=$build_dir/sanitized_builds.log
# Run in a background subshell: the scheduling class and the switch reach only its children.
build_sanitized() {
  local started=$SECONDS status=0
  chrt --idle --pid 0 "$BASHPID"
  export VD_BUILD_ONLY=1
  { bash scripts/sanitize.sh && bash scripts/fuzz.sh; } > "$sanitized_log" 2>&1 || status=$?
  echo "stage sanitizer_builds: $((SECONDS - started)) s (beside the tests)" >> "$sanitized_log"
  return $status
}

stage install bash scripts/install_deps.sh
stage layering python3 scripts/check_layering.py
stage architecture_page python3 scripts/check_architecture_page.py
stage build build_all
build_sanitized &
builds=$!
tests_status=0
stage tests run_tests || tests_status=$?
# A failed build shows in its log; the sanitizer stage then compiles what is missing and fails.
wait "$builds" || true
cat "$sanitized_log"
[ "$tests_status" = 0 ] || exit "$tests_status"
stage sanitizers bash scripts/sanitize.sh
# After the sanitizer run, whose build holds the fuzzers' modules.
stage fuzz bash scripts/fuzz.sh
