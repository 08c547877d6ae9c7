#!/usr/bin/env bash
# Builds the Debian package of the build folder into OUT, for the lintian and install tests.
# Usage: build_package.sh BUILD OUT
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    exit 1
fi
ls -l "$out"/tarnx_*.deb
