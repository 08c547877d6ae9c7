#!/usr/bin/env bash
# The Debian package on this machine: build it, install it, start tarnx from it offscreen with the
# simulated unit, list the shipped demo test file with tarnx-cli, and remove the package again.
# Needs root (or sudo without a password) and dpkg; skips (exit 77) without them, and when tarnx is
# already installed here, which it must not disturb. Works without a running udev.
set -euo pipefail
build=$1
prefix=/opt/tarnx

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    if sudo -n true 2>/dev/null; then SUDO="sudo -n"; else echo "skipped: needs root"; exit 77; fi
fi
command -v dpkg >/dev/null || { echo "skipped: no dpkg"; exit 77; }

# One package test at a time on a machine shared by several build folders.
exec 9>/tmp/tarnx-package-test.lock
flock 9

if dpkg-query -W -f='${Status}' tarnx 2>/dev/null | grep -q 'install ok installed' || [ -e "$prefix" ]; then
    echo "skipped: tarnx is installed on this machine ($prefix)"
    exit 77
fi

work=$(mktemp -d)
installed=0
cleanup() {
    if [ "$installed" = 1 ]; then $SUDO dpkg --purge tarnx >/dev/null || true; fi
    $SUDO rm -rf "$prefix"
    rm -rf "$work"
}
trap cleanup EXIT

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log") \
    || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/pkg/tarnx_*.deb)
dpkg-deb -f "$deb" Depends | tee "$work/depends"
grep -q 'libqt6widgets6' "$work/depends"
grep -q 'fonts-liberation2' "$work/depends"

# Dependencies are there already: this machine built the programs.
$SUDO dpkg -i "$deb"
installed=1
for f in tarnx tarnx-launcher tarnx-cli tnxparam.ini 70-tarnx.rules tarnx-install-udev-rule \
         TarnxUserManual.pdf TarnxDemo.tnx share/icons/hicolor/scalable/apps/tarnx.svg; do
    [ -e "$prefix/$f" ] || { echo "missing after install: $prefix/$f"; exit 1; }
done
[ "$(readlink /usr/share/applications/tarnx.desktop)" = "$prefix/share/applications/tarnx.desktop" ]
[ "$(readlink /usr/lib/udev/rules.d/70-tarnx.rules)" = "$prefix/70-tarnx.rules" ]
grep -qx "Exec=\"$prefix/tarnx-launcher\"" "$prefix/share/applications/tarnx.desktop"

# A program folder of its own with the simulated unit, as the launcher gives a user.
home="$work/home"
mkdir -p "$home"
cp "$prefix/tnxparam.ini" "$prefix/TarnxDemo.tnx" "$home/"
sed -i 's/^UnitLink=[^\r]*/UnitLink=simulator/' "$home/tnxparam.ini"
for f in "$prefix"/*; do [ -f "$f" ] && [ ! -e "$home/$(basename "$f")" ] && ln -s "$f" "$home/"; done
set +e
TARNX_HOME="$home" QT_QPA_PLATFORM=offscreen timeout -s TERM 5 "$prefix/tarnx" >"$work/tarnx.log" 2>&1
code=$?
set -e
# Still running when the time was up: it started and waited for the operator.
if [ "$code" -ne 124 ]; then cat "$work/tarnx.log"; echo "tarnx ended with $code"; exit 1; fi
"$prefix/tarnx-cli" list "$home/TarnxDemo.tnx" | tee "$work/list"
grep -q 'Default Test  *1  *10' "$work/list"

$SUDO dpkg --purge tarnx
installed=0
[ ! -e /usr/share/applications/tarnx.desktop ] && [ ! -L /usr/lib/udev/rules.d/70-tarnx.rules ]
[ ! -e "$prefix/tarnx" ]
echo "package test passed"
