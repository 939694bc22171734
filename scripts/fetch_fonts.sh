#!/usr/bin/env bash
# Installs the pinned font packages of assets/fonts (npm ci); the build copies their font files
# into the built assets. Skipped when the installed packages already match the lock file.
set -euo pipefail
cd "$(dirname "$0")/../assets/fonts"
installed=node_modules/.package-lock.json
if [ -f "$installed" ] && [ "$installed" -nt package-lock.json ] \
   && [ -f node_modules/@phosphor-icons/web/src/regular/Phosphor.ttf ] \
   && [ -f node_modules/cal-sans/fonts/calsans-var-full/CalSansVF.ttf ] \
   && [ -f node_modules/@expo-google-fonts/dm-mono/400Regular/DMMono_400Regular.ttf ]; then
  exit 0
fi
npm ci --no-audit --no-fund --loglevel=error
