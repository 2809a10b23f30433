#!/usr/bin/env bash
# A day with the real program in a real X server, driven as a user would with
# the mouse and the keyboard: first start, choose another list, pick dishes,
# add a dish to the list, make a new list, quit with Ctrl+Q. What the journey
# leaves in the data folder is what is checked.
#
# Usage: x11_journey.sh <plendrix binary> <build dir>
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"

export HOME=$work XDG_DATA_HOME=$work/data
data="$work/data/org.plendrix.Plendrix"

accessibility_bus

step="first start"
start_program
for file in "Varnholt New Diet Revolution.dat" "Penwarden Vegetarian.dat" PlendrixPrefs; do
    [ -f "$data/$file" ] || fail "first start did not leave $file"
done

step="choose a list"
choose "$planner_name" "Current dish list" "Pen"

step="pick dishes"
pick 0 1
pick 4 2

step="add a dish to the current list"
dishes_menu e # Edit dish list
editor=$(window "Edit dish list")
activate "$editor"
choose "Edit dish list" "Meal to edit" "Lunch"
add_dish "Edit dish list" "Tofu bowl" 7.5 21
click_named "Edit dish list" OK
wait_until 10 gone "Edit dish list" || fail "the editor stays open after OK"
list="$data/Penwarden Vegetarian.dat"
grep -A1 -x "$(printf 'Tofu bowl\t7.5\t21')" "$list" | tail -n 1 | grep -qx Snack2 \
    || fail "the new dish is not the last lunch of the chosen list"
[ "$(tail -n 1 "$list")" = "Penwarden Vegetarian.dat" ] || fail "wrong last line in $list"

step="make a new list"
dishes_menu n # New dish list
editor=$(window "Create new dish list")
activate "$editor"
choose "Create new dish list" "Meal to edit" "Breakfast"
add_dish "Create new dish list" "Omelette" 2 15
click_named "Create new dish list" OK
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
