#!/usr/bin/env bash
# Takes the screenshots of the user's manual (docs/manual/images) from the built programs, under
# Xvfb with openbox, the way a user sees them. Run after a build, then look at the pictures and
# commit the ones that changed:
#   apt-get install -y openbox imagemagick xdotool    (once)
#   bash tools/manual-screenshots.sh
# The program runs in a scratch program folder with the simulated unit, so nothing of yours is
# touched and no unit is needed.
set -euo pipefail
source "$(dirname "$0")/simulated-desktop.sh" import xdotool
out="$top/docs/manual/images"
mkdir -p "$out"

shot() {  # shot NAME WINDOW-NAME: that window with its frame, or the whole screen
    sleep 1.2
    local id
    id=$(xdotool search --onlyvisible --name "$2" | tail -1 || true)
    if [ -n "$id" ]; then
        import -frame -window "$id" "$out/$1.png"
    else
        import -window root "$out/$1.png"
    fi
    echo "took $1"
}
keys() { xdotool key --delay 150 "$@"; }

TARNX_HOME="$home" "$bin/tarnx" &
pids+=($!)
sleep 3
keys Return  # the About window shown at start
sleep 1
main=$(xdotool search --onlyvisible --name "Main Display" | head -1)
xdotool windowactivate --sync "$main"
shot main-window Tarnex

# The Options menu with the printout options open.
keys alt+o
sleep 0.5
keys p Right
sleep 0.5
import -window root -crop 1024x768+0+0 "$out/options-menu.png"
echo "took options-menu"
keys Escape Escape Escape

keys alt+o s
shot load-labels "Optional Labels"
keys Escape

# A test with the simulated unit: Test, Begin Test once ready, a burst.
keys alt+t
sleep 4
keys Return
sleep 3
# The simulated unit fires its burst a moment after it is armed; then the GET BURST DATA panel
# (across the lower part of the testing page) takes it over.
sleep 3
xdotool mousemove --window "$main" 390 497 click 1
sleep 3
shot testing-page Tarnex

# Test Note shares its mnemonic with Omit/Restore: clicked.
xdotool mousemove --window "$main" 524 17 click 1
sleep 1
xdotool type --delay 40 "Barrel changed after group 2. Wind gusting from the left."
shot test-note "Test Note"
keys Escape
sleep 0.5
keys Return  # yes, drop the note typed for the picture

# Printout of the stored group: the data browser, then the output options over the job's status.
sleep 1
keys alt+m
sleep 2
keys alt+p
sleep 2
shot browser-print "Test file:"
xdotool mousemove --window "$(xdotool search --onlyvisible --name "Test file:" | tail -1)" 120 100 click 1
keys x alt+p
sleep 2
# The main window's area with its frame, and the windows over it.
eval "$(xdotool getwindowgeometry --shell "$main")"
import -window root -crop "$((WIDTH + 4))x$((HEIGHT + 26))+$((X - 2))+$((Y - 46))" "$out/printout.png"
echo "took printout"
keys Escape
sleep 1

# The folder tool, started from the Setup menu, with its option ticked.
xdotool windowactivate --sync "$main"
keys alt+s Up Up Return
sleep 2
tool=$(xdotool search --onlyvisible --name "Auto Generate Report Option" | tail -1)
xdotool windowactivate --sync "$tool"
keys space
sleep 2
shot folder-tool "Auto Generate Report Option"
keys Escape Escape

# The launcher asks its question only when a unit is plugged in that the user may not open; the
# manual quotes the question rather than showing it.
echo "screenshots in $out"
