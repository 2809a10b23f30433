#!/usr/bin/env bash
# Editor visits that end without a written file, driven with the real program
# under a window manager (openbox, for the editor's close button): a new list
# given up for another command or by the close button, a copy whose name is
# cancelled, the close button's question answered both ways. None of them may
# leave anything in any file; a later plain save writes only what was meant.
# Last, a page with amounts that one decimal would change is saved after a
# dish is added, and every amount the user did not type stays exact.
#
# Usage: x11_abandoned_edits.sh <plendrix binary> <build dir>
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"

export HOME=$work XDG_DATA_HOME=$work/data
data="$work/data/org.plendrix.Plendrix"
list="$data/Exact.dat"

start_openbox
accessibility_bus

# Opens the editor with the Dishes command of letter $1 (dishes_menu), the
# window titled $2, and adds a dish ($4, $5, $6) on the page of meal $3.
visit_with_dish() {
    dishes_menu "$1"
    editor=$(window "$2")
    editor_title=$2
    activate "$editor"
    choose "$2" "Meal to edit" "$3"
    add_dish "$2" "$4" "$5" "$6"
}

# OK in the editor titled $1.
ok() { click_named "$1" OK; }

# The editor's close button, through the window manager.
close_editor() {
    activate "$1"
    xdotool key alt+F4
}

# The question box of the close button ("Plendrix" is its title).
question() {
    wait_until 15 window_if_shown Plendrix || fail "no question on closing a changed editor"
    window Plendrix
}

# A later plain save: Edit dish list and OK at once. Nothing of an abandoned
# visit may come with it.
edit_ok_unchanged() {
    dishes_menu e
    ok "Edit dish list"
    wait_until 10 gone "Edit dish list" || fail "the editor stays open after OK"
    unchanged
}

unchanged() {
    cmp -s "$work/Exact.orig" "$list" || fail "Exact.dat changed: $(cat "$list")"
    # The running program's lock is its own, not an edit's.
    [ "$(ls "$data" | grep -vx PlendrixLock | sort | tr '\n' ' ')" = "Exact.dat PlendrixPrefs " ] \
        || fail "files in the data folder: $(ls "$data")"
}

mkdir -p "$data"
printf 'Breakfast\nEggs\t0.25\t12.345\nHam\t0.04\t1.96\nSnack1\nNuts\t3\t6\nLunch\nSalad\t4\t2\nSnack2\nSupper\nSteak\t0\t50\nSide dish\nend\nExact.dat\n' \
    >"$work/Exact.orig"
cp "$work/Exact.orig" "$list"
printf '20,80\n40,60\nExact.dat\n' >"$data/PlendrixPrefs"

step="start"
start_program

step="new list given up for Edit dish list"
visit_with_dish n "Create new dish list" "Breakfast" "Omelette" 2 15
edit_ok_unchanged

step="new list closed by its close button"
visit_with_dish n "Create new dish list" "Lunch" "Stew" 5 20
close_editor "$editor"
activate "$(question)"
xdotool key Tab space # from Cancel, the default, to Discard
wait_until 10 gone "Create new dish list" || fail "Discard leaves the editor open"
edit_ok_unchanged

step="copy with a cancelled name"
visit_with_dish d "Edit dish list" "Lunch" "Tofu bowl" 7.5 21
ok "$editor_title"
activate "$(window "Name for new list of dishes")"
xdotool key Escape
wait_until 10 gone "Edit dish list" || fail "Cancel in the name dialog leaves the editor open"
gone Plendrix || fail "Cancel in the name dialog asks about discarding"
edit_ok_unchanged

step="close button: Cancel keeps the editor, Discard ends it"
visit_with_dish e "Edit dish list" "Dinner" "Fish" 1 40
close_editor "$editor"
activate "$(question)"
xdotool key Return # Cancel
wait_until 10 gone Plendrix || fail "the question stays"
# The editor has the keyboard again once the question has gone.
wait_until 10 active_is "$editor" || fail "the editor is not active after Cancel"
shown "Edit dish list" >/dev/null || fail "Cancel closed the editor"
close_editor "$editor"
activate "$(question)"
xdotool key Tab space
wait_until 10 gone "Edit dish list" || fail "Discard leaves the editor open"
edit_ok_unchanged

step="amounts are saved as they were read"
visit_with_dish e "Edit dish list" "Breakfast" "Toast" 1.25 2
ok "$editor_title"
wait_until 10 gone "Edit dish list" || fail "the editor stays open after OK"
printf 'Breakfast\nEggs\t0.25\t12.345\nHam\t0.04\t1.96\nToast\t1.25\t2\nSnack1\nNuts\t3\t6\nLunch\nSalad\t4\t2\nSnack2\nSupper\nSteak\t0\t50\nSide dish\nend\nExact.dat\n' \
    | cmp -s - "$list" || fail "Exact.dat after adding a dish: $(cat "$list")"

step="quit"
quit_with_ctrl_q "$planner"
[ "$(ls "$data" | sort | tr '\n' ' ')" = "Exact.dat PlendrixPrefs " ] \
    || fail "files in the data folder: $(ls "$data")"

echo "abandoned edits left nothing behind"
