#!/usr/bin/env bash
# Installs what is missing, checks that modules include only what they declare, builds the whole
# tree once (scripts/build.sh: the program as users get it, every suite and the benchmarks) and
# runs every test there once, then the sanitizer builds (scripts/sanitize.sh: ASan+UBSan over the
# readers of outside input and the pixel walkers, TSan over the threaded suites) and the fuzzers.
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
  local name=$1 started=$SECONDS
  shift
  "$@"
  echo "stage $name: $((SECONDS - started)) s"
}

build_all() {
  VD_BUILD_DIR=$build_dir bash scripts/build.sh
}

run_tests() {
  xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
    ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" --timeout 600 --no-tests=error
}

stage install bash scripts/install_deps.sh
stage layering python3 scripts/check_layering.py
stage architecture_page python3 scripts/check_architecture_page.py
stage build build_all
stage tests run_tests
stage sanitizers bash scripts/sanitize.sh
# After the sanitizer run, whose build holds the fuzzers' modules.
stage fuzz bash scripts/fuzz.sh
