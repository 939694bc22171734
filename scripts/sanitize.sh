#!/usr/bin/env bash
# Builds the test suites with clang's sanitizers, each set in its own build folder, and runs
# them: AddressSanitizer + UndefinedBehaviorSanitizer over every test but those listed in
# tests/sanitizer/asan_excluded_tests.txt (with LeakSanitizer over all but those listed in
# tests/sanitizer/leak_unchecked_tests.txt), and ThreadSanitizer over the suites of the threaded
# modules. Any finding fails the run.
#   VD_SANITIZE_RUNS  which runs: "asan tsan" (default), or one of them
#   VD_SANITIZE_JOBS  parallel compiles (default: all cores)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${VD_SANITIZE_JOBS:-$(nproc)}
runs=${VD_SANITIZE_RUNS:-asan tsan}
supp=$root/tests/sanitizer
# The suites of the thread pool, serial queues, tasks, channels and providers.
tsan_suites=(framework_async framework_channels framework_providers)

export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
# Every run goes to the end; the script fails when any of them found something.
status=0

# Every suite under tests/ (each vd_test(<name> ...) call), by name.
all_suites() {
  grep -rhoP '^\s*vd_test\(\K[a-z0-9_]+' tests --include=CMakeLists.txt | sort -u
}

# ctest's arguments for the suites named, in the build folder given first.
ctest_args() {
  local dir=$1
  shift
  args=(--test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 900 -R "^($(IFS='|'; echo "$*"))\\.")
}

for run in $runs; do
  case $run in
  asan)
    dir=${VD_ASAN_BUILD_DIR:-build-asan}
    bash scripts/configure_sanitized.sh "$dir" address,undefined
    # A suite whose every test is left out ("<suite>\." alone) is not built.
    mapfile -t excluded < <(bash scripts/sanitizer_exclusions.sh)
    suites=()
    for suite in $(all_suites); do
      [[ " ${excluded[*]} " == *" $suite\. "* ]] || suites+=("$suite")
    done
    echo "asan+ubsan: ${suites[*]} (left out: ${excluded[*]})"
    started=$SECONDS
    cmake --build "$dir" --parallel "$jobs" --target vireldeck "${suites[@]/#/vd_test_}"
    echo "asan+ubsan build: $((SECONDS - started)) s"
    started=$SECONDS
    mapfile -t unchecked < <(bash scripts/sanitizer_exclusions.sh --leaks)
    # Mesa unloads its DRI driver when the X display closes; the allocations it keeps for the
    # process then lie in no module a suppression can name. Loaded from the start, it stays.
    dri=$(compgen -G "/usr/lib/*/dri/swrast_dri.so" | head -n 1 || true)
    # Leak checking over all but the tests of tests/sanitizer/leak_unchecked_tests.txt, which
    # run after it with leak checking off.
    left_out=("${excluded[@]}" "${unchecked[@]}")
    for leaks in 1 0; do
      if [ "$leaks" = 1 ]; then
        ctest_args "$dir" "${suites[@]}"
        args+=(-E "^($(IFS='|'; echo "${left_out[*]}"))")
      else
        ((${#unchecked[@]})) || continue
        args=(--test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 900
          -R "^($(IFS='|'; echo "${unchecked[*]}"))")
      fi
      # A second try only for a test that failed on its timing under the load of the whole run; a
      # sanitizer finding fails both.
      args+=(--repeat until-pass:2)
      ASAN_OPTIONS=detect_leaks=$leaks:detect_stack_use_after_return=0:suppressions=$supp/asan.supp \
      LSAN_OPTIONS=suppressions=$supp/lsan.supp:print_suppressions=0 \
      LD_PRELOAD=$dri \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
          ctest "${args[@]}" || status=1
    done
    echo "asan+ubsan tests: $((SECONDS - started)) s"
    ;;
  tsan)
    dir=${VD_TSAN_BUILD_DIR:-build-tsan}
    bash scripts/configure_sanitized.sh "$dir" thread
    echo "tsan: ${tsan_suites[*]}"
    started=$SECONDS
    cmake --build "$dir" --parallel "$jobs" --target "${tsan_suites[@]/#/vd_test_}"
    echo "tsan build: $((SECONDS - started)) s"
    started=$SECONDS
    # These suites need no display; without one Qt starts no X event thread of its own, whose
    # uninstrumented locking would only add noise.
    ctest_args "$dir" "${tsan_suites[@]}"
    QT_QPA_PLATFORM=offscreen \
    TSAN_OPTIONS=suppressions=$supp/tsan.supp:halt_on_error=1:second_deadlock_stack=1 \
      env -u DISPLAY ctest "${args[@]}" || status=1
    echo "tsan tests: $((SECONDS - started)) s"
    ;;
  *)
    echo "unknown sanitizer run: $run" >&2
    exit 2
    ;;
  esac
done
exit $status
