#!/usr/bin/env bash
# A spreadsheet cell copied to the clipboard holds its text and a line break.
# Pasted into a target of the real program, only the number may arrive: the
# preferences written at Ctrl+Q keep their three lines, and the next start
# comes up with that target. A decimal comma typed into the other target goes
# in as a point, so it cannot split the targets' line either.
#
# Usage: x11_paste.sh <plendrix binary> <build dir>
set -euo pipefail

binary=$(readlink -f "$1")
build_dir=$2

script=x11_paste
# shellcheck source=x11_support.bash
source "$(dirname "$0")/x11_support.bash"

export HOME=$work XDG_DATA_HOME=$work/data
data=$XDG_DATA_HOME/org.plendrix.Plendrix
expected=$(printf '30,12.5\n20,50\nVarnholt New Diet Revolution.dat\n')

start() {
    start_planner
    gone Plendrix || fail "a message box is up"
    xdotool windowfocus --sync "$wid" 2>/dev/null \
        || fail "window $wid is gone; program $(exited && echo ended || echo running)"
    sleep 0.2
}

# Clicks into a target field: the designed places lie below the menu bar,
# whose height is what the window has beyond its designed 522 pixels.
click_target() {
    local HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$wid" | grep '^HEIGHT=')"
    xdotool mousemove --window "$wid" "$1" $((HEIGHT - 522 + 34)) click 1
    sleep 0.2
    xdotool key ctrl+a
}

# Through the X server's keyboard, not to the window: a window that is gone
# before the keys are released would leave them held down, and their repeats
# would quit the next start.
quit() {
    xdotool key ctrl+q
    expect_exit 0
}

step="first start"
start

step="paste a spreadsheet cell"
printf '30\n' | xclip -selection clipboard
click_target 470
xdotool key ctrl+v
sleep 0.2

step="type a decimal comma"
click_target 559
xdotool type --delay 40 "12,5"
sleep 0.2
quit
cmp -s "$data/PlendrixPrefs" <(printf '%s\n' "$expected") \
    || fail "preferences after the paste: $(od -c "$data/PlendrixPrefs")"

step="next start"
touch -d '2001-01-01 00:00' "$data/PlendrixPrefs"
start
quit
[ "$(stat -c %Y "$data/PlendrixPrefs")" = "$(date -d '2001-01-01 00:00' +%s)" ] \
    || fail "the preferences were rewritten: $(cat "$data/PlendrixPrefs")"
cmp -s "$data/PlendrixPrefs" <(printf '%s\n' "$expected") \
    || fail "preferences after the next start: $(od -c "$data/PlendrixPrefs")"

echo "PASS: $binary"
