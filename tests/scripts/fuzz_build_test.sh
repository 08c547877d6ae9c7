#!/usr/bin/env bash
# The fuzz option stands on its own: a clang build with the fuzz targets and without the tests
# and benchmarks has every fuzz target to build.
set -euo pipefail
top=$1
command -v clang++ >/dev/null || { echo "clang++ not installed: skipped"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S "$top" -B "$work" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DTARNX_BUILD_FUZZ=ON \
  -DTARNX_BUILD_TESTS=OFF -DTARNX_BUILD_BENCH=OFF >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; exit 1; }
targets=$(ninja -C "$work" -t targets all)
for t in fuzz_ini fuzz_dataset fuzz_records; do
  grep -q "^$t: " <<<"$targets" || { echo "$t is not a target of the fuzz build" >&2; exit 1; }
done
