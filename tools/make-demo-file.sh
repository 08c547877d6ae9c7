#!/usr/bin/env bash
# Makes data/TarnxDemo.tnx, the demo test file shipped for training: two groups fired with the
# simulated unit through the program itself, under Xvfb, as an operator would. Run after a build:
#   apt-get install -y openbox xdotool    (once)
#   bash tools/make-demo-file.sh
set -euo pipefail
source "$(dirname "$0")/simulated-desktop.sh" xdotool
TARNX_HOME="$home" "$bin/tarnx" &
pids+=($!)
sleep 3
xdotool key Return  # the About window
sleep 1
main=$(xdotool search --onlyvisible --name "Main Display" | head -1)
xdotool windowactivate --sync "$main"
xdotool key alt+t
sleep 4
xdotool key Return  # Begin Test once the unit is ready
for group in 1 2; do
    sleep 5                         # arming, then the simulated burst
    xdotool windowactivate --sync "$main"
    xdotool key F9                  # GET BURST DATA
    sleep 3
    if [ "$group" -lt 2 ]; then
        xdotool key alt+n           # New Group
        sleep 1
        xdotool key Return          # Yes
        sleep 4
        xdotool key Return          # Begin Test: the unit is made ready for every group
    fi
done
xdotool key alt+m                   # Main Display
sleep 2
xdotool key alt+c  # Close
sleep 2
"$bin/tarnx-cli" list "$home/TestData.tnx"
cp "$home/TestData.tnx" "$top/data/TarnxDemo.tnx"
echo "wrote data/TarnxDemo.tnx"
