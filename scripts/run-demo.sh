#!/usr/bin/env bash
# Prepares a demo program folder whose settings select the simulated unit, and starts tarnx there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin="$top/build/bin"
if [ ! -x "$bin/tarnx" ]; then
  echo "tarnx is not built yet: the main window has not landed. Built programs in $bin:"
  ls "$bin"
  exit 0
fi
demo="$top/build/demo"
mkdir -p "$demo"
for f in "$bin"/*; do
  n=$(basename "$f")
  [ -e "$demo/$n" ] || cp -p "$f" "$demo/$n"
done
# The demo talks to the simulated unit unless a real one is attached and chosen in the settings.
if ! grep -q '^UnitLink=' "$demo/tnxparam.ini"; then
  sed -i 's/^\[Program Settings\]\r\?$/&\nUnitLink=simulator/' "$demo/tnxparam.ini"
fi
exec "$demo/tarnx"
