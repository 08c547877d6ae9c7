#!/usr/bin/env bash
# scripts/run-bench.sh runs the benchmark programs of a build folder, and only those: CMake puts
# searchable bench_*_autogen folders beside them.
set -euo pipefail
top=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bench/bench_fake_autogen"
printf '#!/bin/sh\necho "ran $*"\n' >"$work/bench/bench_fake"
chmod +x "$work/bench/bench_fake"
out=$(bash "$top/scripts/run-bench.sh" "$work")
grep -qx "ran --benchmark_min_time=0.2" <<<"$out"
if grep -q autogen <<<"$out"; then
  echo "ran an _autogen folder: $out" >&2
  exit 1
fi
# An empty build says so instead of passing.
rm -rf "$work/bench"
mkdir -p "$work/bench"
if bash "$top/scripts/run-bench.sh" "$work" 2>/dev/null; then
  echo "no benchmarks, yet success" >&2
  exit 1
fi
