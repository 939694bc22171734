#!/usr/bin/env bash
# Prints the patterns of tests/sanitizer/asan_excluded_tests.txt, one a line: the tests the
# ASan+UBSan run leaves out, which therefore run in the plain build (scripts/test.sh) instead.
#   --suites  prints the suites those tests belong to instead, once each
#   --leaks   prints the patterns of tests/sanitizer/leak_unchecked_tests.txt instead: the tests
#             the ASan+UBSan run checks with LeakSanitizer off
set -euo pipefail
cd "$(dirname "$0")/.."
list=tests/sanitizer/asan_excluded_tests.txt
[ "${1:-}" = --leaks ] && list=tests/sanitizer/leak_unchecked_tests.txt
patterns=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$list" | awk '{print $1}')
if [ -z "$patterns" ]; then
  exit 0
elif [ "${1:-}" = --suites ]; then
  echo "$patterns" | sed 's/\\\..*//' | sort -u
else
  echo "$patterns"
fi
