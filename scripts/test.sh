#!/usr/bin/env bash
# Installs what is missing, checks that modules include only what they declare, builds
# everything, fuzzes the readers of outside input for a short while, runs every test suite and
# then the sanitizer runs. The suites run under one virtual display because the renderer and
# whole-program tests need X. Each stage prints "stage NAME: N s" (scripts/ci_budget.sh reads them).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${VD_BUILD_DIR:-build}
jobs=$(nproc)
# The four builds (main, fuzz, two sanitizers) together outgrow ccache's default 5 GB.
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-30G}

stage() {
  local name=$1 started=$SECONDS
  shift
  "$@"
  echo "stage $name: $((SECONDS - started)) s"
}

run_suites() {
  xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
    ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" --timeout 600 --repeat until-pass:2
}

stage install bash scripts/install_deps.sh
stage layering python3 scripts/check_layering.py
stage build bash scripts/build.sh
stage fuzz bash scripts/fuzz.sh
stage tests run_suites
stage sanitizers bash scripts/sanitize.sh
