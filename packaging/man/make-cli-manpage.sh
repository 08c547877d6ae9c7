#!/usr/bin/env bash
# Writes the manual page of tarnx-cli from its own --help and --version, so that the page says
# what the program says. Usage: make-cli-manpage.sh TARNX-CLI [OUTPUT]
# (OUTPUT defaults to tarnx-cli.1 beside this script; the package test compares the two).
# The date is the changelog's, so the page changes only when the program or a release does.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=$1
out=${2:-"$here/tarnx-cli.1"}
date=$(sed -n 's/^ -- .*>  //p' "$here/../debian/changelog" | head -1)
SOURCE_DATE_EPOCH=$(date -d "$date" +%s) help2man --no-info --section=1 \
    --name="command-line companion of tarnx, the chronograph and target program" \
    --include="$here/tarnx-cli.h2m" --output="$out" "$cli"
