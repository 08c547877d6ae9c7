#!/usr/bin/env bash
# Runs every benchmark that is built. The build folder is ./build, or the first argument.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$top/build"}
found=0
for b in "$build"/bench/bench_*; do
  # The folder also holds CMake's bench_*_autogen folders, which are searchable (-x) too.
  [ -f "$b" ] && [ -x "$b" ] || continue
  found=1
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
if [ "$found" = 0 ]; then
  echo "run-bench: no benchmark programs in $build/bench (build with TARNX_BUILD_BENCH=ON)" >&2
  exit 1
fi
