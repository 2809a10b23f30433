#!/usr/bin/env bash
# A spreadsheet cell copied to the clipboard holds its text and a line break.
# Pasted into a target of the real program, only the number may arrive: the
# preferences written at Ctrl+Q keep their three lines, and the next start
# comes up with that target. A decimal comma typed into the other target goes
# in as a point, so it cannot split the targets' line either.
#
# Usage: x11_paste.sh <plendrix binary> <build dir>
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"

export HOME=$work XDG_DATA_HOME=$work/data
data=$XDG_DATA_HOME/org.plendrix.Plendrix
expected=$(printf '30,12.5\n20,50\nVarnholt New Diet Revolution.dat\n')

accessibility_bus

# Clicks into the target field named $1 and selects what it holds.
click_target() {
    click_named "$planner_name" "$1"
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
start_program --splash wait --focus
gone Plendrix || fail "a message box is up"

step="paste a spreadsheet cell"
printf '30\n' | xclip -selection clipboard
click_target "Daily carbohydrate target"
xdotool key ctrl+v

step="type a decimal comma"
click_target "Daily protein target"
xdotool type --delay 40 "12,5"
quit
cmp -s "$data/PlendrixPrefs" <(printf '%s\n' "$expected") \
    || fail "preferences after the paste: $(od -c "$data/PlendrixPrefs")"

step="next start"
touch -d '2001-01-01 00:00' "$data/PlendrixPrefs"
start_program --splash wait --focus
gone Plendrix || fail "a message box is up"
quit
[ "$(stat -c %Y "$data/PlendrixPrefs")" = "$(date -d '2001-01-01 00:00' +%s)" ] \
    || fail "the preferences were rewritten: $(cat "$data/PlendrixPrefs")"
cmp -s "$data/PlendrixPrefs" <(printf '%s\n' "$expected") \
    || fail "preferences after the next start: $(od -c "$data/PlendrixPrefs")"

echo "PASS: $binary"
