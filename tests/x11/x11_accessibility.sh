#!/usr/bin/env bash
# A day with the real program done by key presses alone, with no pointer
# event at all, under a real window manager and with the accessibility bus a
# screen reader listens to: change a target, edit, delete and add dishes of
# the current list, make a new list and name it, switch lists, plan the day,
# take a supper suggestion, open About from the icon badge, look at the Days
# window and Keep Day As, and quit with Ctrl+Q. Where the keyboard focus
# lands is read from the accessibility bus; what the journey leaves in the
# data folder is what is checked. On the way the tree a screen reader reads
# is checked on the planner, the editor, the name dialog, About, the Days
# window and Keep Day As.
#
# Usage: x11_accessibility.sh <plendrix binary> <build dir>
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"

export HOME=$work XDG_DATA_HOME=$work/data
data=$XDG_DATA_HOME/org.plendrix.Plendrix
shipped=$source_dir/resources

# Keys reach the program in the order they are pressed; where one opens a
# window, the step waits for the window or the focus before the next key.
press() { xdotool key --delay 60 "$@"; }
type_text() { xdotool type --delay 40 "$1"; }

expect_focus() {
    tree wait-focused "$1" "$2" 2>"$work/focus.err" \
        || fail "$(cat "$work/focus.err") after the keys of this step"
}

expect_window() {
    tree wait-window "$1" 2>/dev/null || fail "no window \"$1\" on the accessibility bus"
}

check_tree() {
    tree check-tree 2>"$work/tree.err" || fail "$(cat "$work/tree.err")"
}

meter() {
    tree value "$1" 2>"$work/value.err" || fail "$(cat "$work/value.err")"
}

# Waits until the window titled $1 is gone, for at most $2 seconds.
closes_within() {
    wait_until "$2" gone "$1"
}

# A failure also leaves the tree as the screen reader saw it then.
eval "support_$(declare -f fail)"
fail() {
    timeout 30 /usr/bin/python3 "$here/atspi_tree.py" dump >"$build_dir/$script-failure-tree.txt" 2>&1 \
        && echo "accessible tree saved in $build_dir/$script-failure-tree.txt" >&2
    support_fail "$@"
}

start_openbox

accessibility_bus

# Milliseconds since the epoch.
now_ms() { local t=$EPOCHREALTIME; echo $((${t%[.,]*} * 1000 + 10#${t#*[.,]} / 1000)); }

step="start"
# The splash shows for 3.5 seconds on its own, from some time after the
# start; Escape ends it at once. The planner shows before it, so it is waited
# for. The splash gone before 3.5 seconds from the start can only be the
# key's doing. Later, and late after the key too, it may have gone on its
# own time, or the machine may have been too busy to answer the key sooner:
# the start is tried again, and a key that never closes it never passes.
escape_closed_splash=false
for attempt in 1 2 3 4 5; do
    launched=$(now_ms)
    # The C locale, so that the date the title names is spelt as below.
    start_program --env LC_ALL=C.UTF-8 --output "$work/program.log" --splash keep
    splash_seen=$launched
    if ! wait_until 15 window_if_shown "About Plendrix"; then
        echo "note: no start-up splash seen; it came and went unseen or did not come"
        escape_closed_splash=true
        break
    fi
    splash_seen=$(now_ms)
    pressed=$splash_seen
    press Escape
    wait_until 15 gone "About Plendrix" || fail "the start-up splash stays"
    went=$(now_ms)
    if [ $((went - launched)) -lt 3500 ] || [ $((went - pressed)) -lt 3000 ]; then
        escape_closed_splash=true
        break
    fi
    echo "note: the splash went $((went - pressed)) ms after Escape; starting again" >&2
    quit_with_ctrl_q "$planner"
done
$escape_closed_splash \
    || fail "Escape does not close the start-up splash ($((went - pressed)) ms after the key)"
expect_window "$planner_title"
for file in "Varnholt New Diet Revolution.dat" "Penwarden Vegetarian.dat" PlendrixPrefs; do
    [ -f "$data/$file" ] || fail "first start did not leave $file"
done

step="planner tree"
expect_focus text "Protein of the breakfast"
check_tree

step="about from the File menu"
# The start-up timer goes on after Escape, and as designed it hides an About
# window opened before it fires, 3.5 seconds after the splash appeared. So
# About waits until then, and for the program to answer after it: an event
# loop that answers has dispatched every timer that was due.
while [ $(($(now_ms) - splash_seen)) -lt 4000 ]; do sleep 0.2; done
expect_focus text "Protein of the breakfast"
press alt+f
press Return # "About ..." is the first command
window "About Plendrix" >/dev/null
press Escape
closes_within "About Plendrix" 15 || fail "Escape does not close About"
expect_focus text "Protein of the breakfast"

step="carbohydrate target"
# Back along the tab chain over the breakfast's carbohydrate field.
press shift+Tab shift+Tab shift+Tab
expect_focus text "*arbohydrate*target*"
press ctrl+a
type_text 25
press Tab
expect_focus text "*rotein*target*"

step="edit a dish"
press alt+d
press Return # "Edit dish list" is the first command
expect_window "Edit dish list"
expect_focus "combo box" "*Meal to edit*"
press L # the popup's rows are the meals: the first starting with L
press Tab
expect_focus "push button" OK
press Tab
expect_focus table "*"
check_tree
# The first lunch: a new name and carbohydrate, then Return keeps them.
press ctrl+Home
press F2
press ctrl+a
type_text "Cobb salad without egg"
press Tab
press ctrl+a
type_text 4.5
press Return

step="leave a cell with Escape"
# The second lunch: typed over, then left with Escape, which keeps nothing.
press Down
press Return
press ctrl+a
type_text "Not kept"
press Escape
expect_focus table "*"

step="delete a dish"
press Delete # the second lunch, row selected and no cell open

step="add a dish"
press Tab
expect_focus "push button" "Delete dish"
press Tab
expect_focus "push button" "Add dish"
press space
type_text "Pork belly bites"
press Tab
type_text 0.5
press Tab
type_text 12
press Return

step="save the list"
# A closed cell leaves the focus in the table; OK is before it.
expect_focus table "*"
press shift+Tab
expect_focus "push button" OK
press space
wait_until 10 gone "Edit dish list" || fail "the editor stays open after OK"
awk -v OFS='\t' '
    /^Lunch$/ { print; lunch = 1; row = 0; next }
    lunch && /^Snack2$/ { print "Pork belly bites", "0.5", "12"; lunch = 0 }
    lunch { row++ }
    lunch && row == 1 { print "Cobb salad without egg", "4.5", "35"; next }
    lunch && row == 2 { next }
    { print }
' "$shipped/Varnholt New Diet Revolution.dat" >"$work/Varnholt.expected"
diff "$work/Varnholt.expected" "$data/Varnholt New Diet Revolution.dat" >"$work/diff" \
    || fail "the edited list is not as edited: $(cat "$work/diff")"

step="make a new list"
press alt+d
press Down Down Return # "New dish list" is the third command
expect_window "Create new dish list"
expect_focus "combo box" "*Meal to edit*"
press B
press shift+Tab # round the chain backwards to its last stop
expect_focus "push button" "Add dish"
press space
type_text Omelette
press Tab
type_text 2
press Tab
type_text 15
press Return
expect_focus table "*"
press shift+Tab
expect_focus "push button" OK
press Return

step="name the new list"
expect_window "Name for new list of dishes"
expect_focus text "*"
check_tree
press ctrl+a
type_text Morning
press Return
wait_until 10 gone "Create new dish list" || fail "the editor stays open after naming"
printf 'Breakfast\nOmelette\t2\t15\nSnack1\nLunch\nSnack2\nSupper\nSide dish\nend\n%s\n' \
    Morning.dat >"$work/Morning.expected"
diff "$work/Morning.expected" "$data/Morning.dat" >"$work/diff" \
    || fail "Morning.dat is not the new list: $(cat "$work/diff")"

step="switch lists"
# Alt+S presses "Suggest Supper" and goes on to the suggestion list; the
# button is the stop before it, the list chooser the stop after.
press alt+s
expect_focus tree "Supper suggestions"
press shift+Tab
expect_focus "push button" "Suggest Supper"
press Tab
press Tab
expect_focus "combo box" "*Morning*"
type_text Pen
expect_focus "combo box" "*Penwarden Vegetarian*"

step="plan the day"
# From the chooser round the chain to the breakfast popup: the badge, the
# two targets and the twelve meal fields.
press Tab
expect_focus "push button" "*Plendrix*"
# shellcheck disable=SC2046
press $(printf 'Tab %.0s' {1..15})
expect_focus "combo box" "*Breakfast*"
carb_before=$(meter "Carbohydrate meter")
protein_before=$(meter "Protein meter")
# The first breakfast. The choice must reach a screen reader by itself: the
# meters announce their new readings, and the focused popup its new
# description, which says where the day now stands.
tree announced Down >"$work/announced"
grep -qx "value progress bar Carbohydrate meter" "$work/announced" \
    || fail "no value change of the carbohydrate meter was announced: $(cat "$work/announced")"
grep -qx "value progress bar Protein meter" "$work/announced" \
    || fail "no value change of the protein meter was announced"
grep -q "^description combo box Breakfast: .*The day: carbohydrate .* g under target, protein" \
    "$work/announced" || fail "the day's totals were not announced: $(cat "$work/announced")"
carb_after=$(meter "Carbohydrate meter")
protein_after=$(meter "Protein meter")
[ "$carb_before" != "$carb_after" ] || fail "the carbohydrate meter stays at $carb_before"
[ "$protein_before" != "$protein_after" ] || fail "the protein meter stays at $protein_before"
check_tree
press Tab
expect_focus "combo box" "*Snack 1*"
type_text Alm
# A menu's letter opens the menu even from a popup, which would otherwise
# take the letter as the start of a dish ("Edamame").
press alt+e
tree wait-showing "Copy Day" 2>/dev/null || fail "Alt+E does not open the Edit menu from a meal popup"
press Escape Escape
expect_focus "combo box" "*Snack 1*"
press Tab
expect_focus "combo box" "*Lunch*"
press alt+Down
press Down Down Return # the second lunch
press Tab
expect_focus "combo box" "*Snack 2*"
press F4
press Down Return
press Tab
expect_focus "combo box" "*Dinner*"
press Tab
expect_focus "combo box" "*Side dish*"
press Down Down

step="supper suggestion"
press alt+s
expect_focus tree "Supper suggestions"
press Down
supper=$(tree selected "Supper suggestions" \
    | grep -Fx -f <(sed -n '/^Supper$/,/^Side dish$/p' "$shipped/Penwarden Vegetarian.dat" \
        | cut -f 1) | head -n 1) || true
[ -n "$supper" ] || fail "no supper dish selected in the suggestion list"
check_tree
press Return
check_tree

step="about from the icon badge"
press Tab Tab # past the list chooser to the badge
expect_focus "push button" "*Plendrix*"
press space
window "About Plendrix" >/dev/null
check_tree
press Return
closes_within "About Plendrix" 15 || fail "Return does not close About"

step="days window"
press ctrl+shift+y
expect_window "Days"
expect_focus table "Kept days"
check_tree
press Tab Tab
expect_focus chart "Trend of the daily carbohydrate and protein"
press Escape
closes_within "Days" 15 || fail "Escape does not close the Days window"

step="keep day as"
press ctrl+shift+k
expect_window "Keep Day As"
expect_focus text "Date to keep the day as"
type_text 2027-01-05
said=$(tree description "Date to keep the day as" 2>&1) || fail "$said"
# In full, weekday first, in the locale's words: the year typed is there.
[[ $said == *2027* && $said != Not* ]] || fail "the date field says \"$said\" of 2027-01-05"
check_tree
press Escape
closes_within "Keep Day As" 15 || fail "Escape does not close Keep Day As"

step="food table window"
press alt+d f
expect_window "New Dish from Food Table"
expect_focus text "Search foods"
type_text almond
check_tree
press Escape
closes_within "New Dish from Food Table" 15 || fail "Escape does not close the food table window"

step="another day's name"
# Kept as tomorrow's, the day is no longer the one Plendrix started on: the
# window's name, which a screen reader reads, says which day it is.
press ctrl+shift+k
expect_window "Keep Day As"
press Return
closes_within "Keep Day As" 15 || fail "Keep Day As stays"
expect_window "$planner_title - $(LC_ALL=C date -d tomorrow '+%A, %-d %B %Y')"

step="quit"
press ctrl+q
expect_exit 0
check_prefs 25,80 "Penwarden Vegetarian.dat"
{
    printf 'Plendrix last day\nPenwarden Vegetarian.dat\n'
    printf '%s\t%s\n' Breakfast "Two boiled eggs" Snack1 "Almonds (30 g)" \
        Lunch "Egg salad in lettuce wraps" Snack2 "Parmesan crisps" \
        Supper "$supper" "Side dish" "Roasted cauliflower"
} >"$work/LastDay.expected"
# Each dish is kept with its amounts; the names are what is compared here.
awk -F'\t' 'NF == 4 { print $1 "\t" $2; next } { print }' "$data/PlendrixLastDay" \
    >"$work/LastDay.names"
diff "$work/LastDay.expected" "$work/LastDay.names" >"$work/diff" \
    || fail "the day left behind is not the day planned: $(cat "$work/diff")"
for list in "Varnholt New Diet Revolution.dat" Morning.dat; do
    [ -f "$data/$list" ] || fail "$list is gone"
done
cmp -s "$shipped/Penwarden Vegetarian.dat" "$data/Penwarden Vegetarian.dat" \
    || fail "the list only switched to was rewritten"

echo "keyboard journey completed"
