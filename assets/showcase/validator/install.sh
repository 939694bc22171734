#!/usr/bin/env bash
# Installs the pinned glTF validator (npm ci) that the model check runs. Skipped when the
# installed package already matches the lock file.
set -euo pipefail
cd "$(dirname "$0")"
installed=node_modules/.package-lock.json
if [ -f "$installed" ] && [ "$installed" -nt package-lock.json ] && [ -f node_modules/gltf-validator/index.js ]; then
  exit 0
fi
npm ci --no-audit --no-fund --loglevel=error
