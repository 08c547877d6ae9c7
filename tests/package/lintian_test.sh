#!/usr/bin/env bash
# lintian over the package: no error and no warning. The informational tags left are listed with
# their reasons in the README; a warning that had to stay would be overridden in the package, with
# its reason, so that lintian reports it as overridden, not failed.
# Usage: lintian_test.sh OUT (the folder build_package.sh filled)
set -euo pipefail
command -v lintian >/dev/null || { echo "skipped: no lintian"; exit 77; }
deb=$(ls "$1"/tarnx_*.deb)
# lintian refuses to run as root without this; it only reads the package.
lintian --allow-root --fail-on error,warning --display-level '>=warning' "$deb"
echo "lintian passed"
