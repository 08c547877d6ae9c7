#!/usr/bin/env bash
# The Debian package as a user meets it: install it, check that dpkg owns what it put at the
# system places, and as a new ordinary user start it from its menu entries: tarnx-launcher
# prepares ~/Tarnx and starts tarnx with the simulated unit; the folder tool's entry saves into
# ~/Tarnx/tnxparam.ini. Then a second build is installed over the first (an upgrade), which must
# leave the user's files alone, and a purge must leave nothing of the package outside ~/Tarnx.
# Needs root and dpkg; skips (exit 77) without them, and when tarnx is already installed here,
# which it must not disturb. Works without a running udev.
# Usage: package_test.sh OUT (the folder build_package.sh filled)
set -euo pipefail
out=$1
lib=/usr/lib/tarnx

[ "$(id -u)" -eq 0 ] || { echo "skipped: needs root"; exit 77; }
for tool in dpkg useradd runuser Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done

# One package test at a time on a machine shared by several build folders.
exec 9>/tmp/tarnx-package-test.lock
flock 9

if dpkg-query -W -f='${Status}' tarnx 2>/dev/null | grep -q 'installed' || [ -e "$lib" ]; then
    echo "skipped: tarnx is installed on this machine"
    exit 77
fi

deb=$(ls "$out"/tarnx_*.deb)
work=$(mktemp -d)
chmod 755 "$work"
user=tarnxpkg$$
home=$work/home
installed=0
xpid=""
fail() { echo "FAILED: $*"; exit 1; }
t0=$(date +%s)
step() { echo "[$(($(date +%s) - t0)) s] $*"; }
cleanup() {
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
    pkill -u "$user" 2>/dev/null || true
    if [ "$installed" = 1 ]; then dpkg --purge tarnx >/dev/null 2>&1 || true; fi
    id "$user" >/dev/null 2>&1 && userdel "$user" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# What of ours is at the system places before: nothing must be left of the package afterwards.
ours() { find /usr /etc /opt /var/lib/dpkg/info -name '*tarnx*' 2>/dev/null | sort; }
ours >"$work/before"

dpkg -f "$deb" Depends | grep -q libqt6widgets6 || fail "no Qt in Depends"
dpkg -f "$deb" Depends | grep -q fonts-liberation2 || fail "no fonts in Depends"
version=$(dpkg -f "$deb" Version)
size=$(dpkg -f "$deb" Installed-Size)
echo "package $version, installed size ${size} KiB"

step install
# Dependencies are there already: this machine built the programs.
dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }
installed=1

# dpkg owns the files at the system places; the programs are stripped.
for f in /usr/lib/udev/rules.d/70-tarnx.rules /usr/share/applications/tarnx.desktop \
         /usr/share/applications/tarnx-pickdir.desktop /usr/share/metainfo/tarnx.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/tarnx.svg /usr/bin/tarnx-launcher /usr/bin/tarnx-cli \
         /usr/share/man/man1/tarnx-cli.1.gz /usr/share/doc/tarnx/copyright \
         /usr/share/doc/tarnx/changelog.gz $lib/tarnx $lib/pickdir $lib/tnxparam.ini; do
    [ -e "$f" ] || fail "missing after install: $f"
    dpkg -S "$f" >/dev/null 2>&1 || fail "dpkg does not own $f"
done
for p in tarnx tarnx-launcher pickdir tarnx-cli; do
    file -L "$lib/$p" | grep -q ', stripped' || fail "$p is not stripped"
done
[ "$(tarnx-cli --version)" = "tarnx-cli $version" ] || fail "tarnx-cli --version: $(tarnx-cli --version)"

# An ordinary user with the simulated unit in the settings of their own folder.
useradd -M -d "$home" -s /bin/bash "$user"
mkdir -p "$home/Tarnx"
sed 's/^UnitLink=.*/UnitLink=simulator/' "$lib/tnxparam.ini" >"$home/Tarnx/tnxparam.ini"
grep -q '^UnitLink=simulator' "$home/Tarnx/tnxparam.ini" || fail "no UnitLink in the shipped settings"
mkdir -m 700 "$work/runtime"
chown -R "$user:" "$home" "$work/runtime"
as_user() {
    runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$work/runtime" "$@"
}
entry_exec() { sed -n "s/^Exec=//p" "/usr/share/applications/$1" | sed -n "${2:-1}p"; }

step "menu entry Tarnex"
# The menu entry, offscreen: the launcher ends by itself once tarnx is started.
exec_line=$(entry_exec tarnx.desktop)
start=$(date +%s.%N)
as_user QT_QPA_PLATFORM=offscreen timeout 20 $exec_line || fail "tarnx-launcher ended with $?"
pid=""
for _ in $(seq 50); do
    pid=$(pgrep -u "$user" -x tarnx || true)
    [ -n "$pid" ] && break
    sleep 0.1
done
[ -n "$pid" ] || fail "tarnx was not started"
echo "tarnx started $(awk "BEGIN { print $(date +%s.%N) - $start }") s after the menu entry (at most; polled)"
tr '\0' '\n' <"/proc/$pid/environ" | grep -qx "TARNX_HOME=$home/Tarnx/" || fail "tarnx runs without TARNX_HOME"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "tarnx ended at once"
kill "$pid"
[ -L "$home/Tarnx/tarnx" ] && [ -f "$home/Tarnx/TarnxDemo.tnx" ] && [ ! -L "$home/Tarnx/TarnxDemo.tnx" ] \
    || fail "~/Tarnx was not prepared"

step "menu entry Tarnex Report Folder"
# The folder tool's menu entry on a display of its own; its Close button (Alt+C, a real key
# press through the X server) saves the report option into the user's settings.
display=:$((90 + $$ % 100))
Xvfb "$display" -screen 0 800x600x24 -ac -nolisten tcp >/dev/null 2>&1 &
xpid=$!
sleep 1
exec_line=$(entry_exec tarnx-pickdir.desktop)
as_user DISPLAY="$display" timeout 20 $exec_line
wid=""
for _ in $(seq 50); do
    wid=$(DISPLAY=$display xdotool search --name 'Auto Generate Report Option' 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    sleep 0.2
done
[ -n "$wid" ] || fail "the folder tool did not open"
sleep 0.5
DISPLAY=$display xdotool windowfocus --sync "$wid" key alt+c
for _ in $(seq 50); do
    grep -q "^Auto Report Folder=$home/Tarnx/" "$home/Tarnx/tnxparam.ini" && break
    sleep 0.2
done
grep -q "^Auto Report Folder=$home/Tarnx/" "$home/Tarnx/tnxparam.ini" \
    || fail "the folder tool did not save into ~/Tarnx/tnxparam.ini"
grep -q '^Auto Report Folder=$' "$lib/tnxparam.ini" || fail "the folder tool changed $lib/tnxparam.ini"
kill "$xpid"
xpid=""

step upgrade
# An upgrade leaves the user's settings and records alone and the links of ~/Tarnx working.
as_user cp "$home/Tarnx/TarnxDemo.tnx" "$home/Tarnx/TestData.tnx"
(cd "$home/Tarnx" && sha256sum tnxparam.ini TarnxDemo.tnx TestData.tnx) >"$work/sums"
dpkg-deb -R "$deb" "$work/next"
sed -i "s/^Version: .*/Version: $version+1/" "$work/next/DEBIAN/control"
dpkg-deb --root-owner-group -b "$work/next" "$work/next.deb" >/dev/null
dpkg -i "$work/next.deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "upgrade"; }
[ "$(dpkg-query -W -f='${Version}' tarnx)" = "$version+1" ] || fail "not upgraded"
(cd "$home/Tarnx" && sha256sum -c --quiet "$work/sums") || fail "the upgrade changed the user's files"
[ -x "$home/Tarnx/tarnx" ] || fail "the link to tarnx broke"

step purge
# A purge leaves nothing of the package; the user's folder stays.
dpkg --purge tarnx >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "purge"; }
installed=0
ours >"$work/after"
diff "$work/before" "$work/after" || fail "left behind after the purge"
[ -f "$home/Tarnx/TestData.tnx" ] || fail "the purge touched ~/Tarnx"
echo "package test passed"
