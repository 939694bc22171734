#!/usr/bin/env bash
# Configures a sanitizer build folder with clang, the same way for every script that builds in it:
#   scripts/configure_sanitized.sh DIR address,undefined|thread
# The ASan+UBSan build also holds the fuzzers (scripts/fuzz.sh), so that the application is
# compiled once for the sanitizer suites and the fuzzers alike.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
sanitizers=$2
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DVD_SANITIZE="$sanitizers" -DVD_DEBUG_INFO=lines -DVD_BUILD_BENCH=OFF >/dev/null
