#!/usr/bin/env bash
# The kept day (PlendrixLastDay) in the real program:
# - reopened on another list, where only part of it is found, and quit, the
#   file stays byte for byte the day that was planned; the message names the
#   list the day was planned with; a dish chosen after such a reopen is kept;
# - a FIFO, a link to /dev/zero or a device node in its place gets a message
#   at once from Reopen Last Day, and Quit with a dish chosen ends after a
#   message instead of waiting on the FIFO; nothing there is replaced;
# - the preferences file a link to a device node: a changed target is not
#   written over the node.
# Device nodes are the script's own (mknod), never the system's.
#
# Usage: x11_kept_day.sh <plendrix binary> <build dir>
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"
accessibility_bus

export HOME=$work XDG_DATA_HOME=$work/data
data=$XDG_DATA_HOME/org.plendrix.Plendrix
kept=$data/PlendrixLastDay
messages=$work/messages
first_list="Varnholt New Diet Revolution"
other_list="Penwarden Vegetarian"

# Each start is on the day after the one before (libfaketime): on the same
# date the planner would show the day kept for it, where these starts want an
# empty day.
start_day=10

reopen() {
    xdotool windowfocus --sync "$planner" 2>/dev/null || true
    press_and_release ctrl+shift+r
}

# Quits with Ctrl+Q where closing says sorry on the way: the message is
# answered and the program must end with status 0.
quit_through_message() {
    xdotool windowfocus --sync "$planner" 2>/dev/null || true
    press_and_release ctrl+q
    expect_message "$1"
    expect_exit 0
}

set_current_list() {
    sed -i "3s/.*/$1.dat/" "$data/PlendrixPrefs"
}

step="plan a day"
start_program --at "2026-12-$((start_day++)) 12:00:00" --messages "$messages" --focus
pick 0 1
pick 2 3
pick 4 2
quit_with_ctrl_q "$planner"
[ -f "$kept" ] || fail "no PlendrixLastDay"
cp "$kept" "$work/planned"
grep -q "^$first_list.dat\$" "$kept" || fail "the kept day names no list: $(cat "$kept")"

step="reopen on another list, then quit"
set_current_list "$other_list"
start_program --at "2026-12-$((start_day++)) 12:00:00" --messages "$messages" --focus
reopen
expect_message "these dishes of the last day are not in the current list"
grep -qF "The day was planned with the list \"$first_list\"" "$messages" \
    || fail "the message names no list: $(cat "$messages")"
quit_with_ctrl_q "$planner"
cmp "$kept" "$work/planned" || fail "the kept day was replaced: $(cat "$kept")"

step="reopen on another list, choose a dish, quit"
start_program --at "2026-12-$((start_day++)) 12:00:00" --messages "$messages" --focus
reopen
expect_message "these dishes of the last day are not in the current list"
pick 2 1
quit_with_ctrl_q "$planner"
cmp -s "$kept" "$work/planned" && fail "the day chosen was not kept"
grep -q "^$other_list.dat\$" "$kept" || fail "the kept day names another list: $(cat "$kept")"

set_current_list "$first_list"
for kind in fifo zero device; do
    step="last day a $kind"
    rm -f "$kept" "$work/node"
    case $kind in
    fifo) mkfifo "$kept" ;;
    zero) ln -s /dev/zero "$kept" ;;
    device)
        mknod "$work/node" c 1 3 2>/dev/null || { echo "no device node here: $kind skipped"; continue; }
        ln -s "$work/node" "$kept"
        ;;
    esac
    start_program --at "2026-12-$((start_day++)) 12:00:00" --messages "$messages" --focus
    reopen
    expect_message "I can't read the last day: it is not a regular file"
    if [ "$kind" = zero ]; then
        # Nothing is chosen, so nothing goes near the system's /dev/zero.
        quit_with_ctrl_q "$planner"
        [ "$(readlink "$kept")" = /dev/zero ] || fail "the link was replaced"
        continue
    fi
    pick 0 1
    quit_through_message "I can't seem to save the day for reopening it later: it is not a regular file"
    case $kind in
    fifo) [ -p "$kept" ] || fail "the FIFO was replaced" ;;
    device)
        [ "$(readlink "$kept")" = "$work/node" ] || fail "the link was replaced"
        [ -c "$work/node" ] || fail "the device node was replaced"
        ;;
    esac
done

step="preferences a link to a device"
rm -f "$kept" "$work/node"
if mknod "$work/node" c 1 3 2>/dev/null; then
    mv "$data/PlendrixPrefs" "$work/prefs"
    ln -s "$work/node" "$data/PlendrixPrefs"
    start_program --at "2026-12-$((start_day++)) 12:00:00" --messages "$messages" --focus
    expect_message "I can't read the prefs file, so the standard settings are used this time: it is not a regular file"
    # The start-up splash comes after the message; a click must not meet it.
    wait_until 5 shown "About Plendrix" || true
    wait_until 15 gone "About Plendrix" || fail "the splash did not hide"
    xdotool windowfocus --sync "$planner" 2>/dev/null || true
    # A changed target makes the preferences worth saving.
    click_named "$planner_name" "Daily carbohydrate target"
    xdotool key ctrl+a
    xdotool type --delay 40 "25"
    quit_through_message "I can't seem to save the prefs file: it is not a regular file"
    [ "$(readlink "$data/PlendrixPrefs")" = "$work/node" ] || fail "the link was replaced"
    [ -c "$work/node" ] || fail "the device node was replaced"
else
    echo "no device node here: preferences skipped"
fi

echo "PASS: $binary"
