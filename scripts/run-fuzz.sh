#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a time budget each, starting from the seed corpus
# that the ordinary tests run over. Usage: run-fuzz.sh BUILD_DIR [SECONDS_PER_TARGET]
# New inputs libFuzzer finds are kept in BUILD_DIR/fuzz/corpus/<target>, crashes in
# BUILD_DIR/fuzz/crashes.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: run-fuzz.sh BUILD_DIR [SECONDS_PER_TARGET]}
seconds=${2:-60}
declare -A seeds=(
  [fuzz_ini]="$top/tests/fuzz/corpus_ini"
  [fuzz_dataset]="$top/tests/data/device"
  [fuzz_records]="$top/tests/data/library"
)
ran=0
mkdir -p "$build/fuzz/crashes"
for target in fuzz_ini fuzz_dataset fuzz_records; do
  exe="$build/fuzz/$target"
  [ -f "$exe" ] && [ -x "$exe" ] || { echo "run-fuzz: $target is not built" >&2; continue; }
  corpus="$build/fuzz/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target, ${seconds} s"
  "$exe" -max_total_time="$seconds" -artifact_prefix="$build/fuzz/crashes/$target-" \
    "$corpus" "${seeds[$target]}"
  ran=$((ran + 1))
done
[ "$ran" -gt 0 ] || { echo "run-fuzz: no fuzz targets in $build/fuzz" >&2; exit 1; }
