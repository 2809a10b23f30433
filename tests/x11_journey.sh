#!/usr/bin/env bash
# A day with the real program in a real X server, driven as a user would with
# the mouse and the keyboard: first start, choose another list, pick dishes,
# add a dish to the list, make a new list, quit with Ctrl+Q. What the journey
# leaves in the data folder is what is checked.
#
# Usage: x11_journey.sh <plendrix binary> <build dir>
set -euo pipefail

binary=$1
build_dir=$2

script=x11_journey
# shellcheck source=x11_support.bash
source "$(dirname "$0")/x11_support.bash"

data="$work/data/org.plendrix.Plendrix"

activate() {
    xdotool windowfocus --sync "$1"
    sleep 0.2
}

# The Dishes menu through the keyboard: from "&Edit" one menu to the right.
dishes_command() {
    activate "$1"
    xdotool key alt+e
    sleep 0.3
    xdotool key Right
    sleep 0.3
    xdotool key "${@:2}" Return
    sleep 0.5
}

step="first start"
start_program
for file in "Varnholt New Diet Revolution.dat" "Penwarden Vegetarian.dat" PlendrixPrefs; do
    [ -f "$data/$file" ] || fail "first start did not leave $file"
done

# The planner's content starts below its menu bar: control positions are
# the designed ones plus its height.
menu=19

step="choose a list"
choose "$planner" 339 $((483 + menu)) "Pen"

step="pick dishes"
click "$planner" 200 $((70 + menu + 10))
xdotool key Down Return
click "$planner" 200 $((230 + menu + 10))
xdotool key Down Down Return

step="add a dish to the current list"
dishes_command "$planner" # "Edit dish list" is the first item
editor=$(window "Edit dish list")
activate "$editor"
choose "$editor" 400 34 "Lunch"
add_dish "$editor" "Tofu bowl" 7.5 21
click "$editor" 720 338 # OK
wait_until 10 gone "Edit dish list" || fail "the editor stays open after OK"
list="$data/Penwarden Vegetarian.dat"
grep -A1 -x "$(printf 'Tofu bowl\t7.5\t21')" "$list" | tail -n 1 | grep -qx Snack2 \
    || fail "the new dish is not the last lunch of the chosen list"
[ "$(tail -n 1 "$list")" = "Penwarden Vegetarian.dat" ] || fail "wrong last line in $list"

step="make a new list"
dishes_command "$planner" Down Down # "New dish list" is the third item
editor=$(window "Create new dish list")
activate "$editor"
choose "$editor" 400 34 "Breakfast"
add_dish "$editor" "Omelette" 2 15
click "$editor" 720 338 # OK
dialog=$(window "Name for new list of dishes")
activate "$dialog"
xdotool key ctrl+a
xdotool type --delay 20 "Morning"
xdotool key Return
wait_until 10 gone "Create new dish list" || fail "the editor stays open after naming"
printf 'Breakfast\nOmelette\t2\t15\nSnack1\nLunch\nSnack2\nSupper\nSide dish\nend\n%s\n' \
    Morning.dat > "$work/Morning.expected"
cmp -s "$work/Morning.expected" "$data/Morning.dat" || fail "Morning.dat is not the new list"

step="quit"
quit_with_ctrl_q "$planner"
check_prefs 20,80 "Morning.dat"

echo "journey completed"
