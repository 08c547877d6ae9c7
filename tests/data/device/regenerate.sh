#!/bin/sh
# Captures the data sets of the simulated unit that the device tests decode, and the raw-data
# lines they must decode to. Run from the repository root after building:
#     sh tests/data/device/regenerate.sh [path/to/tarnx-cli]
set -e
cli=${1:-build/bin/tarnx-cli}
dir=tests/data/device
for name in burst_10shots_silent_c burst_400shots burst_bad_checksum burst_empty; do
    "$cli" burst --link simulator --sim-settings "$dir/$name.ini" --capture "$dir/$name.dat" \
        --wait 30 > /dev/null || true
    "$cli" decode "$dir/$name.dat" --raw | sed -n '/^Shot#/,$p' > "$dir/$name.csv"
done
