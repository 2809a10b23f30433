#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT end the real program as a close without
# questions, under a window manager (openbox). For each signal: a typed target
# and a chosen dish reach the preferences and the last day, and the program
# ends with status 0; with the editor open and a dish added but not saved, the
# list file stays byte for byte as it was and the last day names no dish of
# the dropped edit.
#
# Usage: x11_signals.sh <plendrix binary> <build dir>
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"

export HOME=$work/home XDG_DATA_HOME=$work/data
data=$XDG_DATA_HOME/org.plendrix.Plendrix
list="$data/Varnholt New Diet Revolution.dat"

start_openbox
accessibility_bus

# An empty data folder, for a first run.
empty_home() {
    rm -rf "$work/data" "$HOME"
    mkdir -p "$HOME"
}

day_shows() { copied_day | grep -Eq "$1"; }

# Types carbohydrate target $1 until the day shows it.
type_target() {
    local tries
    for tries in 1 2 3; do
        activate "$planner"
        click_named "$planner_name" "Daily carbohydrate target"
        xdotool key ctrl+a
        xdotool type "$1"
        wait_until 5 day_shows "^Target +$1 " && return
    done
    fail "the target $1 did not reach the day"
}

# Chooses the dish starting with $2 for meal $1 (0 for breakfast) until the
# day shows it.
choose_dish() {
    local tries
    for tries in 1 2 3; do
        activate "$planner"
        choose "$planner_name" "${meal_popups[$1]}" "$2"
        wait_until 5 day_shows "^[A-Za-z0-9 ]+  $2" && return
    done
    fail "\"$2\" did not reach the day: $(copied_day)"
}

# Sends signal $1 and waits for the program to end with status 0.
end_with() {
    kill "-$1" "$app"
    expect_exit 0
}

for signal in TERM HUP INT; do
    step="$signal: target and dish"
    empty_home
    start_program --splash wait
    dish=$(awk -F'\t' 'NR == 2 {print $1}' "$list")
    [ -n "$dish" ] || fail "no breakfast dish in the shipped list"
    type_target 35
    choose_dish 0 "$dish"
    cp "$list" "$work/list.orig"
    end_with "$signal"
    check_prefs "35,80" "Varnholt New Diet Revolution.dat"
    grep -qF "$dish" "$data/PlendrixLastDay" || fail "the last day lacks \"$dish\""
    cmp -s "$work/list.orig" "$list" || fail "the list changed"

    step="$signal: editor with an unsaved dish"
    empty_home
    start_program --splash wait
    cp "$list" "$work/list.orig"
    activate "$planner"
    dishes_menu e # Edit dish list
    editor=$(window "Edit dish list")
    activate "$editor"
    choose "Edit dish list" "Meal to edit" "Breakfast"
    add_dish "Edit dish list" "Signal soup" 4 12
    # Another page gives the planner the edited one, so the dish can be
    # chosen there: the edit has been made.
    choose "Edit dish list" "Meal to edit" "Lunch"
    choose_dish 0 "Signal soup"
    end_with "$signal"
    cmp -s "$work/list.orig" "$list" || fail "the list file changed: $(diff "$work/list.orig" "$list")"
    if [ -e "$data/PlendrixLastDay" ]; then
        grep -qF "Signal soup" "$data/PlendrixLastDay" \
            && fail "the last day names a dish of the dropped edit"
    fi
    echo "ok: $signal"
done

echo "signals end Plendrix as a close"
