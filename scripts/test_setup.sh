#!/usr/bin/env bash
# Test-only tools from the npm registry, pinned, installed into tests/node_modules.
set -euo pipefail
cd "$(dirname "$0")/../tests"
if [ -f package.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
