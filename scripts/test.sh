#!/usr/bin/env bash
# Installs what is missing, checks that modules include only what they declare, builds the
# program, fuzzes the readers of outside input for a short while, and runs every test once: under
# ASan+UBSan (scripts/sanitize.sh) all but those tests/sanitizer/asan_excluded_tests.txt leaves
# out, and those in the plain optimised build. Running every test in both builds doubled the
# test build and run for nothing the sanitizer run does not already check. The suites run under a
# virtual display because the renderer and whole-program tests need X. Each stage prints
# "stage NAME: N s" (scripts/ci_budget.sh reads them).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${VD_BUILD_DIR:-build}
jobs=$(nproc)
# The three builds (main and two sanitizers, the fuzzers in the ASan one) outgrow ccache's
# default 5 GB.
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-30G}

stage() {
  local name=$1 started=$SECONDS
  shift
  "$@"
  echo "stage $name: $((SECONDS - started)) s"
}

# The program, the benchmarks (built so that they keep compiling; run by hand) and the suites
# of the tests the sanitizer run leaves out.
build_plain() {
  VD_BUILD_DIR=$build_dir VD_CONFIGURE_ONLY=1 bash scripts/build.sh
  local suites
  mapfile -t suites < <(bash scripts/sanitizer_exclusions.sh --suites)
  cmake --build "$build_dir" --parallel "$jobs" --target vireldeck vd_benches "${suites[@]/#/vd_test_}"
}

run_plain_tests() {
  local patterns
  mapfile -t patterns < <(bash scripts/sanitizer_exclusions.sh)
  xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
    ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" --timeout 600 --repeat until-pass:2 \
      --no-tests=error -R "^($(IFS='|'; echo "${patterns[*]}"))"
}

stage install bash scripts/install_deps.sh
stage layering python3 scripts/check_layering.py
stage build build_plain
stage tests run_plain_tests
stage sanitizers bash scripts/sanitize.sh
# After the sanitizer run, whose build holds the fuzzers' modules.
stage fuzz bash scripts/fuzz.sh
