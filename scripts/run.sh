#!/usr/bin/env bash
# Installs what is missing, builds the program in the build CI tests (scripts/build.sh's
# configuration and folder, so a later test build reuses what this compiles), and starts Vireldeck
# (on a virtual display when there is none).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_deps.sh
build_dir=${VD_BUILD_DIR:-build}
VD_BUILD_DIR=$build_dir VD_CONFIGURE_ONLY=1 bash scripts/build.sh
cmake --build "$build_dir" --parallel "$(nproc)" --target vireldeck
app=$build_dir/bin/vireldeck
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$app"
fi
exec "$app"
