#!/usr/bin/env bash
# Builds the libFuzzer targets in the ASan+UBSan build folder (only what they link, unless the
# sanitizer run built it already) and runs them from their seed corpora, all at once across the
# cores, for a fixed wall time that does not grow with the number of targets: FUZZ_SECONDS
# (default 120) in all. With more targets than cores each gets its share of the core-seconds. New
# inputs go to a scratch folder, never into the repository. VD_BUILD_ONLY=1 stops after the build.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${VD_ASAN_BUILD_DIR:-build-asan}
seconds=${FUZZ_SECONDS:-120}
cores=$(nproc)
bash scripts/configure_sanitized.sh "$build_dir" address,undefined
cmake --build "$build_dir" --parallel "$cores" --target vd_fuzzers
[ "${VD_BUILD_ONLY:-0}" != 1 ] || exit 0

fuzzers=("$build_dir"/fuzz/*_fuzz)
count=${#fuzzers[@]}
# Rounds of at most $cores fuzzers share the wall time; each fuzzer runs in one round.
rounds=$(( (count + cores - 1) / cores ))
each=$(( seconds / rounds ))
[ "$each" -ge 1 ] || each=1
echo "fuzzing $count targets on $cores cores: ${each}s each, about ${seconds}s in all"

scratch=$(mktemp -d)
# The third-party allocations the leak checker ignores, the same list the sanitizer run uses.
supp=$PWD/tests/sanitizer/lsan.supp
trap 'rm -rf "$scratch"' EXIT
# A hang fails a fuzzer after this long on one input; the costliest inputs that are no hang (a
# puppet mesh at its full vertex budget) take about 15 s under the sanitizers on a busy machine.
unit_timeout=30
run_one() {
  local fuzzer=$1 name
  name=$(basename "$fuzzer" _fuzz)
  mkdir -p "$scratch/$name"
  if QT_QPA_PLATFORM=offscreen LSAN_OPTIONS="suppressions=$supp:print_suppressions=0" "$fuzzer" -max_total_time="$each" -timeout="$unit_timeout" -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$scratch/$name-" "$scratch/$name" "fuzz/corpus/$name" \
       > "$scratch/$name.log" 2>&1; then
    echo "fuzzed $name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/$name.log" \
      | grep -o '[0-9]*$') runs, no failure"
  else
    echo "fuzzing $name FAILED; its log:"
    cat "$scratch/$name.log"
    return 1
  fi
}
export -f run_one
export supp
export scratch each unit_timeout
printf '%s\n' "${fuzzers[@]}" | xargs -P "$cores" -I{} bash -c 'run_one "$1"' _ {}
