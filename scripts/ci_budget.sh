#!/usr/bin/env bash
# Runs CI's stages (.ci/run) on a fresh clone of the current commit, pinned to N cores with
# taskset, and prints each stage's wall time, each test run's count and the whole run's time, so
# the CI budget can be checked on a machine like CI's.
#   scripts/ci_budget.sh [cores (default 2)] [cold|warm (default cold)]
# cold: an empty compiler cache of its own, as on a new machine; warm: the user's compiler cache,
# as after a build of the same tree in another folder. Packages must be installed already (the
# first stage installs what is missing). VD_BUDGET_KEEP=1 keeps the clone; VD_BUDGET_FIRST_CORE
# moves the cores up from 0 (to measure two budgets side by side on cores of their own).
set -euo pipefail
cd "$(dirname "$0")/.."
cores=${1:-2}
mode=${2:-cold}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vd-ci-budget.XXXXXX")
if [ "${VD_BUDGET_KEEP:-0}" != 1 ]; then
  trap 'rm -rf "$scratch"' EXIT
else
  echo "clone: $scratch/clone"
fi
git clone -q . "$scratch/clone"
if [ -d ../shared ]; then
  ln -s "$(cd ../shared && pwd)" "$scratch/shared"
fi
case $mode in
  cold) export CCACHE_DIR=$scratch/ccache ;;
  warm) ;;
  *) echo "mode must be cold or warm, not $mode" >&2; exit 2 ;;
esac
first=${VD_BUDGET_FIRST_CORE:-0}
last=$((first + cores - 1))
echo "CI stages on cores $first-$last, $mode compiler cache, commit $(git rev-parse --short HEAD)"
started=$SECONDS
status=0
(cd "$scratch/clone" && taskset -c "$first-$last" bash .ci/run) > "$scratch/run.log" 2>&1 || status=$?
# Each stage's time (the sanitizer stage also split into its builds and runs), and how many tests
# each ctest run passed (plain, ASan+UBSan with and without the leak checker, TSan, in that order).
grep -E '^stage |^(asan\+ubsan|tsan) (build|tests): |tests passed, .* tests failed out of' "$scratch/run.log" || true
echo "whole run: $(( (SECONDS - started) / 60 )) min $(( (SECONDS - started) % 60 )) s, exit status $status"
if [ "$status" != 0 ]; then
  echo "last lines of the run:"
  tail -40 "$scratch/run.log"
fi
exit "$status"
