#!/usr/bin/env bash
# Configures and builds everything into build/ (or $VD_BUILD_DIR) as CI builds it: optimised,
# with line tables only for debug info. VD_CONFIGURE_ONLY=1 stops after configuring.
# Extra arguments go to the configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${VD_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVD_DEBUG_INFO=lines "$@"
if [ "${VD_CONFIGURE_ONLY:-0}" = 1 ]; then
  exit 0
fi
cmake --build "$build_dir" --parallel "$(nproc)"
