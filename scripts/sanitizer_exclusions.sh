#!/usr/bin/env bash
# Prints the patterns of tests/sanitizer/asan_excluded_tests.txt, one a line: the tests the
# ASan+UBSan run leaves out, which therefore run in the plain build (scripts/test.sh) instead.
#   --suites  prints the suites those tests belong to instead, once each
set -euo pipefail
cd "$(dirname "$0")/.."
patterns=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' tests/sanitizer/asan_excluded_tests.txt | awk '{print $1}')
if [ "${1:-}" = --suites ]; then
  echo "$patterns" | sed 's/\\\..*//' | sort -u
else
  echo "$patterns"
fi
