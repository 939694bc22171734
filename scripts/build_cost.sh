#!/usr/bin/env bash
# Measures what a cold build costs: configures CI's build into a scratch folder with the compiler
# cache off, builds everything and prints the CPU-minutes spent, the lines of C++ and the cost per
# 1,000 lines, then the ten translation units that cost most.
# Arguments go to the configure step (e.g. -DVD_UNITY=OFF to compare). VD_COST_JOBS sets the
# parallelism (default: every core the process may use); VD_COST_KEEP=1 keeps the scratch folder;
# VD_COST_TARGETS names the targets to build instead of everything (e.g. "vireldeck" alone, what
# scripts/run.sh builds).
set -euo pipefail
cd "$(dirname "$0")/.."
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vd-build-cost.XXXXXX")
if [ "${VD_COST_KEEP:-0}" != 1 ]; then
  trap 'rm -rf "$scratch"' EXIT
else
  echo "scratch folder: $scratch"
fi
jobs=${VD_COST_JOBS:-$(nproc)}

# Each compile runs under GNU time when it is installed, for its own CPU time; otherwise the
# ranking falls back to the wall time in Ninja's log.
launcher=()
if [ -x /usr/bin/time ]; then
  cat > "$scratch/timed" <<'SH'
#!/bin/sh
out=unknown
prev=
for arg in "$@"; do
  [ "$prev" = "-o" ] && out=$arg
  prev=$arg
done
exec /usr/bin/time -a -o "$VD_COST_TU_LOG" -f "%U %S $out" "$@"
SH
  chmod +x "$scratch/timed"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER="$scratch/timed" -DCMAKE_CXX_COMPILER_LAUNCHER="$scratch/timed")
fi
export VD_COST_TU_LOG="$scratch/tu_cpu.log"
: > "$VD_COST_TU_LOG"

VD_BUILD_DIR="$scratch/build" VD_CONFIGURE_ONLY=1 bash scripts/build.sh \
  -DVD_COMPILER_CACHE=OFF "${launcher[@]}" "$@" >/dev/null

# The children's rusage covers every compiler, linker and tool the build ran.
python3 - "$scratch/build" "$jobs" "$scratch/summary" <<'PY'
import os, resource, subprocess, sys, time
build, jobs, out = sys.argv[1:4]
targets = os.environ.get("VD_COST_TARGETS", "").split()
start = time.monotonic()
subprocess.run(["cmake", "--build", build, "--parallel", jobs] + (["--target"] + targets if targets else []), check=True,
               env=dict(os.environ, CCACHE_DISABLE="1"), stdout=subprocess.DEVNULL)
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
with open(out, "w") as f:
    f.write(f"{usage.ru_utime + usage.ru_stime:.1f} {time.monotonic() - start:.1f}\n")
PY

read -r cpu wall < "$scratch/summary"
lines=$(git ls-files -co --exclude-standard -- app runner tests bench fuzz \
          | grep -E '\.(cpp|h|hpp)$' | while read -r f; do [ -f "$f" ] && cat "$f"; done | wc -l)
objects=$(awk 'NR > 1 && $4 ~ /\.o$/' "$scratch/build/.ninja_log" | wc -l)
awk -v cpu="$cpu" -v wall="$wall" -v lines="$lines" -v jobs="$jobs" -v objects="$objects" 'BEGIN {
  printf "cold build: %.1f CPU-minutes, %.1f minutes wall on %d jobs, %d objects\n", cpu / 60, wall / 60, jobs, objects
  printf "lines of C++: %d\n", lines
  printf "CPU-minutes per 1,000 lines: %.2f\n", cpu / 60 / lines * 1000
}'

if [ -s "$VD_COST_TU_LOG" ]; then
  echo "ten most expensive translation units (CPU seconds):"
  awk 'NF >= 3 && $1 ~ /^[0-9.]+$/ {printf "%8.1f  %s\n", $1 + $2, $3}' "$VD_COST_TU_LOG" \
    | sort -rn | sed -n '1,10p' | sed 's|CMakeFiles/||'
else
  echo "ten most expensive translation units (wall seconds from Ninja's log):"
  awk 'NR > 1 && $4 ~ /\.(o|gch|pch)$/ {printf "%8.1f  %s\n", ($2 - $1) / 1000, $4}' \
    "$scratch/build/.ninja_log" | sort -rn | sed -n '1,10p' | sed 's|CMakeFiles/||'
fi
