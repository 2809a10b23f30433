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

if [ -z "${PLENDRIX_JOURNEY_DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" \
        env PLENDRIX_JOURNEY_DISPLAY=1 bash "$0" "$@"
fi

work=$(mktemp -d)
app=
cleanup() {
    if [ -n "$app" ] && kill -0 "$app" 2>/dev/null; then
        kill "$app" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

data="$work/data/org.plendrix.Plendrix"
step="start"

fail() {
    echo "FAIL ($step): $*" >&2
    import -window root "$build_dir/x11_journey-failure.png" 2>/dev/null \
        && echo "screen saved in $build_dir/x11_journey-failure.png" >&2
    exit 1
}

# Runs a command until it succeeds, for at most $1 seconds.
wait_until() {
    local seconds=$1
    shift
    local tries=$((seconds * 10))
    until "$@" >/dev/null 2>&1; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

shown() {
    xdotool search --onlyvisible --name "^$1\$"
}

window() {
    wait_until 15 shown "$1" || fail "no window \"$1\""
    shown "$1" | head -n 1
}

gone() {
    ! shown "$1"
}

# True once the process has ended, reaped or not.
exited() {
    [ ! -e "/proc/$1" ] || grep -q '^State:[[:space:]]*Z' "/proc/$1/status"
}

click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 0.3
}

activate() {
    xdotool windowfocus --sync "$1"
    sleep 0.2
}

# Chooses a row of a popup menu by typing the start of its text.
choose() {
    click "$1" "$2" "$3"
    xdotool type --delay 40 "$4"
    xdotool key Return
    sleep 0.3
}

# Adds a dish to the meal page shown in the editor.
add_dish() {
    local editor=$1
    click "$editor" 487 340 # "Add dish"
    xdotool type --delay 20 "$2"
    xdotool key Tab
    xdotool type "$3"
    xdotool key Tab
    xdotool type "$4"
    xdotool key Return
    sleep 0.3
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
mkdir -p "$work/home"
HOME="$work/home" XDG_DATA_HOME="$work/data" "$binary" &
app=$!
planner=$(window "Plendrix - low carb meal planner")
# A press on the start-up splash ends it early.
if shown "About Plendrix" >/dev/null 2>&1; then
    click "$(shown "About Plendrix" | head -n 1)" 100 70
fi
wait_until 10 gone "About Plendrix" || fail "the start-up splash stays"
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
dishes_command "$planner" Up # "New dish list" is the last item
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
activate "$planner"
xdotool key ctrl+q
wait_until 10 exited "$app" || fail "still running after Ctrl+Q"
status=0
wait "$app" || status=$?
app=
[ "$status" -eq 0 ] || fail "exit status $status"
mapfile -t prefs < "$data/PlendrixPrefs"
[ "${#prefs[@]}" -eq 3 ] || fail "PlendrixPrefs has ${#prefs[@]} lines"
[ "${prefs[0]}" = "20,80" ] || fail "targets written as ${prefs[0]}"
[[ "${prefs[1]}" =~ ^-?[0-9]+,-?[0-9]+$ ]] || fail "position written as ${prefs[1]}"
[ "${prefs[2]}" = "Morning.dat" ] || fail "the preferences name ${prefs[2]}"

echo "journey completed"
