#!/usr/bin/env bash
# Prepares a demo program folder whose settings select the simulated unit, and starts tarnx there.
# The programs are refreshed from the build on every run; the settings and record files of the
# demo folder are made once and then kept, so that what was done in the demo stays.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin="$top/build/bin"
if [ ! -x "$bin/tarnx" ]; then
  echo "tarnx is not built yet. Built programs in $bin:"
  ls "$bin"
  exit 0
fi
demo="$top/build/demo"
mkdir -p "$demo"
fresh_settings=0
for f in "$bin"/*; do
  n=$(basename "$f")
  [ -d "$f" ] && continue
  if [ -x "$f" ]; then
    cp -p -u "$f" "$demo/$n"
  elif [ ! -e "$demo/$n" ]; then
    cp -p "$f" "$demo/$n"
    [ "$n" = tnxparam.ini ] && fresh_settings=1
  fi
done
# A new demo talks to the unit when an FTDI USB-serial device is attached, and to the simulated
# unit otherwise; either can be chosen afterwards with UnitLink in its settings.
ftdi_attached() {
  grep -qsx 0403 /sys/bus/usb/devices/*/idVendor
}
if [ "$fresh_settings" = 1 ] && ! ftdi_attached; then
  if grep -q '^UnitLink=' "$demo/tnxparam.ini"; then
    sed -i 's/^UnitLink=[^\r]*/UnitLink=simulator/' "$demo/tnxparam.ini"
  else
    sed -i 's/^\[Program Settings\]\r\?$/&\nUnitLink=simulator/' "$demo/tnxparam.ini"
  fi
fi
exec "$demo/tarnx"
