#!/usr/bin/env bash
# The manual page of tarnx-cli in the tree is what its --help and --version say now. When this
# fails, run packaging/man/make-cli-manpage.sh build/bin/tarnx-cli and commit the page.
# Usage: manpage_test.sh SOURCE TARNX-CLI
set -euo pipefail
src=$1
cli=$2
command -v help2man >/dev/null || { echo "skipped: no help2man"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$src/packaging/man/make-cli-manpage.sh" "$cli" "$work/tarnx-cli.1"
if ! diff -u "$src/packaging/man/tarnx-cli.1" "$work/tarnx-cli.1"; then
    echo "packaging/man/tarnx-cli.1 is out of step with tarnx-cli --help:"
    echo "run packaging/man/make-cli-manpage.sh $cli and commit the page"
    exit 1
fi
# Both pages render without a complaint from groff (lintian checks the same).
for page in "$src"/packaging/man/*.1 "$src"/packaging/man/*.1.in; do
    msgs=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    if [ -n "$msgs" ]; then echo "$page: $msgs"; exit 1; fi
done
echo "manual pages in step"
