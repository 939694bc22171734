#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vireldeck (on a virtual display when there is none).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_deps.sh
bash scripts/build.sh -DVD_BUILD_TESTS=OFF -DVD_BUILD_BENCH=OFF
app=${VD_BUILD_DIR:-build}/bin/vireldeck
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$app"
fi
exec "$app"
