#!/usr/bin/env bash
# The planner's place on the screen under a real window manager (openbox): the
# position written at quit is the one restored at the next start, run after
# run, also after the user has dragged the window by its title bar; and a
# saved position off every screen opens a window whose title bar can be taken.
#
# Usage: x11_position.sh <plendrix binary> <build dir>
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"

export HOME=$work XDG_DATA_HOME=$work/data
data=$XDG_DATA_HOME/org.plendrix.Plendrix
prefs=$data/PlendrixPrefs
list="Varnholt New Diet Revolution.dat"
screen_width=1280
screen_height=1024

start_openbox

# True once window $planner sits in the window manager's frame and stays put for
# a moment, at $1 ("left,top") if given, away from $2 if given; measures it.
# The window manager frames the window some time after it shows, and the
# program places it again once it knows the frame.
settled() {
    local before
    measure "$planner"
    [ "$frame" != "$planner" ] || return 1
    [ -z "${1:-}" ] || [ "$left,$top" = "$1" ] || return 1
    [ -z "${2:-}" ] || [ "$left,$top" != "$2" ] || return 1
    before="$left,$top,$width,$height,$frame_top"
    sleep 0.3
    measure "$planner"
    [ "$before" = "$left,$top,$width,$height,$frame_top" ]
}

# Waits until the window has settled, at $1 if given: a window that settles
# elsewhere is measured where it stays, for the caller to judge.
settle() {
    wait_until 10 settled "$@" || wait_until 10 settled || fail "the window does not settle"
    echo "$step: content at $left,$top, $width x $height, frame from $frame_top" >&2
}


# Moves the pointer over the window (which marks the preferences for saving)
# and quits with Ctrl+Q.
touch_and_quit() {
    xdotool mousemove --window "$planner" 300 300
    xdotool mousemove_relative 7 5
    xdotool windowactivate "$planner" 2>/dev/null || true
    wait_until 5 active_is "$planner" || fail "the window did not get the focus"
    xdotool key ctrl+q
    expect_exit 0
}


expect_prefs() {
    cmp -s "$prefs" <(printf '20,80\n%s\n%s\n' "$1" "$list") \
        || fail "preferences: $(cat "$prefs"), expected position $1"
}

step="first run"
start_program --splash wait
settle 20,50
[ "$left,$top" = "20,50" ] || fail "first-run window at $left,$top, not 20,50"
touch_and_quit
expect_prefs "20,50"

for run in 2 3 4; do
    step="run $run"
    start_program --splash wait
    settle 20,50
    [ "$left,$top" = "20,50" ] || fail "window at $left,$top, not 20,50"
    touch_and_quit
    expect_prefs "20,50"
done

step="moved by the user"
start_program --splash wait
settle 20,50
# Dragged by the title bar, in small steps as a hand does.
grab_x=$((left + 200))
grab_y=$(((frame_top + top) / 2))
xdotool mousemove "$grab_x" "$grab_y" mousedown 1
for k in $(seq 1 10); do
    xdotool mousemove "$((grab_x + 13 * k))" "$((grab_y + 9 * k))"
    sleep 0.05
done
xdotool mouseup 1
settle "" 20,50
moved="$left,$top"
[ "$moved" != "20,50" ] || fail "the drag did not move the window"
touch_and_quit
expect_prefs "$moved"
for run in 1 2; do
    step="restart $run after the move"
    start_program --splash wait
    settle "$moved"
    [ "$left,$top" = "$moved" ] || fail "window at $left,$top, not at $moved where it was left"
    touch_and_quit
    expect_prefs "$moved"
done

for position in "999999,999999" "-500,-300"; do
    step="saved at $position"
    printf '20,80\n%s\n%s\n' "$position" "$list" >"$prefs"
    start_program --splash wait
    settle
    # The whole window, its title bar included, lies on the screen.
    [ "$frame_top" -ge 0 ] && [ "$left" -ge 0 ] && [ "$((left + width))" -le "$screen_width" ] \
        && [ "$((top + height))" -le "$screen_height" ] \
        || fail "window at $left,$top ($width x $height, frame from $frame_top) is not on the screen"
    [ "$frame_top" -lt "$top" ] || fail "no title bar above the content (frame at $frame_top)"
    touch_and_quit
    expect_prefs "$left,$top"
done

echo "PASS: $binary"
