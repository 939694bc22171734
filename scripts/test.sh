#!/usr/bin/env bash
# Installs what is missing, checks that modules include only what they declare, builds
# everything, fuzzes the readers of outside input for a short while and runs every test suite.
# The suites run under one virtual display because the renderer and whole-program tests need X.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_deps.sh
python3 scripts/check_layering.py
bash scripts/build.sh
bash scripts/fuzz.sh
build_dir=${VD_BUILD_DIR:-build}
jobs=$(nproc)
xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
  ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" --timeout 600 --repeat until-pass:2
bash scripts/sanitize.sh
