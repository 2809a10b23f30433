#!/usr/bin/env bash
# The planner keeps its designed size, so the window manager (openbox) must
# offer no maximise button or command for it: none in the allowed actions,
# none in the hints it reads, and a double click on the title bar, which
# maximises other windows, leaves it as it is.
#
# Usage: x11_maximise.sh <plendrix binary> <build dir>
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"

export HOME=$work XDG_DATA_HOME=$work/data

start_openbox

step="start"
start_program --splash wait
# The window manager lists what may be done with a window once it manages it.
managed() { xprop -id "$planner" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_MOVE; }
wait_until 10 managed || fail "openbox does not manage the planner"

step="allowed actions"
actions=$(xprop -id "$planner" _NET_WM_ALLOWED_ACTIONS)
! grep -q MAXIMIZE <<<"$actions" || fail "the window manager may maximise the planner: $actions"
grep -q _NET_WM_ACTION_MINIMIZE <<<"$actions" || fail "the planner cannot be minimised: $actions"
grep -q _NET_WM_ACTION_CLOSE <<<"$actions" || fail "the planner cannot be closed: $actions"

step="window hints"
# flags, functions, decorations, ...; bit 0x10 of the functions is maximise,
# bit 0x40 of the decorations the maximise button.
read -r -a motif <<<"$(xprop -id "$planner" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')"
[ "${#motif[@]}" -ge 3 ] || fail "no window hints: ${motif[*]}"
(((motif[0] & 1) && !(motif[1] & 0x10))) || fail "the hints allow maximising: ${motif[*]}"
(((motif[0] & 2) && !(motif[2] & 0x40))) || fail "the hints ask for a maximise button: ${motif[*]}"

step="double click on the title bar"
measure "$planner"
size="$width x $height"
title_y=$(((frame_top + top) / 2))
[ "$title_y" -lt "$top" ] || fail "no title bar above the planner"
xdotool mousemove "$((left + 200))" "$title_y" click --repeat 2 --delay 80 1
# The window manager takes requests in order: once a move asked for after the
# double click is done, so is whatever the double click did.
target_left=$((left + 37))
xdotool windowmove "$planner" "$target_left" "$top"
moved() {
    measure "$planner"
    [ "$left" = "$target_left" ]
}
wait_until 10 moved || fail "the planner did not move to $target_left (at $left,$top)"
[ "$width x $height" = "$size" ] || fail "the planner is $width x $height, not $size"
! xprop -id "$planner" _NET_WM_STATE | grep -q MAXIMIZED || fail "the planner counts as maximised"

step="quit"
quit_with_ctrl_q "$planner"

echo "PASS: $binary"
