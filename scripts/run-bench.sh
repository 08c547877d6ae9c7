#!/usr/bin/env bash
# Runs every benchmark that is built.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
for b in "$top"/build/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
