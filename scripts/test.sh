#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test suite. The whole run sits
# under one virtual display because the renderer and whole-program tests need X.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_deps.sh
bash scripts/test_setup.sh
bash scripts/build.sh
build_dir=${VD_BUILD_DIR:-build}
jobs=$(nproc)
xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
  ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" --timeout 600
