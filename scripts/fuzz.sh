#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a fixed time from its seed corpus
# (FUZZ_SECONDS, default 20). New inputs go to a scratch folder, never into the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${VD_FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-20}
cmake -S fuzz -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
cmake --build "$build_dir" --parallel "$(nproc)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for fuzzer in "$build_dir"/bin/*_fuzz; do
  name=$(basename "$fuzzer" _fuzz)
  mkdir -p "$scratch/$name"
  echo "fuzzing $name for ${seconds}s"
  QT_QPA_PLATFORM=offscreen "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$scratch/$name-" "$scratch/$name" "fuzz/corpus/$name"
done
