#!/usr/bin/env bash
# Builds and runs the sanitizer suites, each set in its own build folder beside the plain build:
#   AddressSanitizer + UndefinedBehaviorSanitizer over the suites of the modules that
#   tests/sanitizer/asan_modules.txt names (compiling what they link, and nothing else), all their
#   tests but those tests/sanitizer/asan_excluded_tests.txt lists, with LeakSanitizer over all but
#   those tests/sanitizer/leak_unchecked_tests.txt lists;
#   ThreadSanitizer over the suites tests/sanitizer/tsan_suites.txt names, all their tests but those
#   tests/sanitizer/tsan_excluded_tests.txt lists.
# Any finding fails the run, and every test runs once.
#   VD_SANITIZE_RUNS  which runs: "asan tsan" (default), or one of them
#   VD_SANITIZE_JOBS  parallel compiles and tests (default: all cores)
#   VD_ASAN_SUITES    the ASan+UBSan suites to run instead of the list's (a quick check of a few)
#   VD_BUILD_ONLY=1   compiles the runs' suites and runs none of them
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${VD_SANITIZE_JOBS:-$(nproc)}
runs=${VD_SANITIZE_RUNS:-asan tsan}
supp=$root/tests/sanitizer

export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
# Every run goes to the end; the script fails when any of them found something.
status=0

# The names of a list of tests/sanitizer/: each line's first word, comments and blank lines left out.
list_names() {
  sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$1" | awk '{print $1}'
}

# A regular expression over ctest's names for the tests of the suites named.
suites_regex() {
  echo "^($(IFS='|'; echo "$*"))\\."
}

# A regular expression for any of the patterns given (ctest's extended regular expressions).
any_of() {
  echo "^($(IFS='|'; echo "$*"))"
}

for run in $runs; do
  case $run in
  asan)
    dir=${VD_ASAN_BUILD_DIR:-build-asan}
    bash scripts/configure_sanitized.sh "$dir" address,undefined
    if [ -n "${VD_ASAN_SUITES:-}" ]; then
      read -r -a suites <<< "$VD_ASAN_SUITES"
    else
      mapfile -t suites < "$dir/asan_suites.txt"
    fi
    echo "asan+ubsan: ${suites[*]}"
    started=$SECONDS
    cmake --build "$dir" --parallel "$jobs" --target "${suites[@]/#/vd_test_}"
    echo "asan+ubsan build: $((SECONDS - started)) s"
    [ "${VD_BUILD_ONLY:-0}" != 1 ] || continue
    started=$SECONDS
    mapfile -t excluded < <(list_names "$supp/asan_excluded_tests.txt")
    # The leak list's tests of the suites run (each pattern starts with its suite's name).
    unchecked=()
    for pattern in $(list_names "$supp/leak_unchecked_tests.txt"); do
      [[ " ${suites[*]} " != *" ${pattern%%\\.*} "* ]] || unchecked+=("$pattern")
    done
    # Mesa unloads its DRI driver when the X display closes; the allocations it keeps for the
    # process then lie in no module a suppression can name. Loaded from the start, it stays.
    dri=$(compgen -G "/usr/lib/*/dri/swrast_dri.so" | head -n 1 || true)
    # Leak checking over all but the tests of tests/sanitizer/leak_unchecked_tests.txt, which
    # run after it with leak checking off. The display never resets (scripts/test.sh says why).
    for leaks in 1 0; do
      args=(--test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 900 -R "$(suites_regex "${suites[@]}")")
      if [ "$leaks" = 1 ]; then
        left_out=("${excluded[@]}" "${unchecked[@]}")
        ((${#left_out[@]} == 0)) || args+=(-E "$(any_of "${left_out[@]}")")
      else
        ((${#unchecked[@]})) || continue
        args=(--test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 900 -R "$(any_of "${unchecked[@]}")")
        ((${#excluded[@]} == 0)) || args+=(-E "$(any_of "${excluded[@]}")")
      fi
      ASAN_OPTIONS=detect_leaks=$leaks:detect_stack_use_after_return=0:suppressions=$supp/asan.supp \
      LSAN_OPTIONS=suppressions=$supp/lsan.supp:print_suppressions=0 \
      LD_PRELOAD=$dri \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        xvfb-run -a -s "-noreset -screen 0 1920x1080x24 -nolisten tcp" \
          ctest "${args[@]}" || status=1
    done
    echo "asan+ubsan tests: $((SECONDS - started)) s"
    ;;
  tsan)
    dir=${VD_TSAN_BUILD_DIR:-build-tsan}
    bash scripts/configure_sanitized.sh "$dir" thread
    mapfile -t tsan_suites < <(list_names "$supp/tsan_suites.txt")
    mapfile -t tsan_excluded < <(list_names "$supp/tsan_excluded_tests.txt")
    echo "tsan: ${tsan_suites[*]}"
    started=$SECONDS
    cmake --build "$dir" --parallel "$jobs" --target "${tsan_suites[@]/#/vd_test_}"
    echo "tsan build: $((SECONDS - started)) s"
    [ "${VD_BUILD_ONLY:-0}" != 1 ] || continue
    started=$SECONDS
    # These suites need no display; without one Qt starts no X event thread of its own, whose
    # uninstrumented locking would only add noise.
    QT_QPA_PLATFORM=offscreen \
    TSAN_OPTIONS=suppressions=$supp/tsan.supp:halt_on_error=1:second_deadlock_stack=1 \
      env -u DISPLAY ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 900 \
        -R "$(suites_regex "${tsan_suites[@]}")" -E "$(any_of "${tsan_excluded[@]}")" || status=1
    echo "tsan tests: $((SECONDS - started)) s"
    ;;
  *)
    echo "unknown sanitizer run: $run" >&2
    exit 2
    ;;
  esac
done
exit $status
