#!/usr/bin/env bash
# The configure refuses a link that points up or sideways in the layer map, and accepts the
# downward one.
set -euo pipefail
top=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src="$top/tests/cmake/upward_link"
cmake -S "$src" -B "$work/ok" -DTARNX_SOURCE_DIR="$top" >"$work/ok.log" 2>&1 ||
  { echo "a downward link was refused:" >&2; cat "$work/ok.log" >&2; exit 1; }
for bad in UPWARD SIDEWAYS; do
  if cmake -S "$src" -B "$work/$bad" -DTARNX_SOURCE_DIR="$top" -DTARNX_$bad=ON >"$work/$bad.log" 2>&1; then
    echo "an $bad link configured" >&2
    exit 1
  fi
  grep -q "layer rule: tarnx_" "$work/$bad.log" ||
    { echo "the $bad link failed without the layer rule's message:" >&2; cat "$work/$bad.log" >&2; exit 1; }
done
