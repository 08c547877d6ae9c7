# Sourced by the tools that work tarnx as an operator would: checks the programs they need (the
# arguments), starts Xvfb with openbox on a free display, and makes a scratch program folder
# ($home) of links to the built programs with settings that choose the simulated unit. Everything
# started goes into `pids` and is stopped, and the scratch folder removed, on exit.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin="$top/build/bin"
for tool in Xvfb openbox "$@"; do
    command -v "$tool" >/dev/null || { echo "needs $tool"; exit 1; }
done
[ -x "$bin/tarnx" ] || { echo "build tarnx first"; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

display=:$((90 + RANDOM % 200))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
sleep 1
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

home="$work/tarnx"
mkdir -p "$home"
for f in "$bin"/*; do [ -f "$f" ] && ln -s "$f" "$home/"; done
rm "$home/tnxparam.ini"
sed -e 's/^UnitLink=[^\r]*/UnitLink=simulator/' -e 's/^FireDelayMs=[^\r]*/FireDelayMs=300/' \
    "$bin/tnxparam.ini" >"$home/tnxparam.ini"
