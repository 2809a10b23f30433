#!/usr/bin/env bash
# Dishes coming into the current list in the real program, driven from the
# keyboard:
# - Dishes > New Dish from Food Table: an egg dish counted in a household
#   measure for breakfast and almonds in grams for the first snack, each
#   added with Add to List; the planner's popups offer both at once, and the
#   list file is the shipped list with the two dish lines at the end of their
#   meals, byte for byte;
# - Dishes > Import Dishes: a CSV file as a German spreadsheet saves it (a
#   byte-order mark, semicolons, decimal commas, CRLF, a header row, a quoted
#   name holding a semicolon, a dish already in its meal and a line that names
#   no meal) chosen in the file dialog and confirmed in the preview: the list
#   file gets exactly the new dishes, the duplicate skipped;
# - while the dish-list editor is open, Add to List in the food table and
#   Import Dishes each say sorry, and the list file is not written.
#
# Usage: x11_dishes_in.sh <plendrix binary> <build dir>
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"

export HOME=$work XDG_DATA_HOME=$work/data
data=$XDG_DATA_HOME/org.plendrix.Plendrix
list_name="Varnholt New Diet Revolution"
list=$data/$list_name.dat
shipped=$source_dir/resources/$list_name.dat
messages=$work/messages
food_table="New Dish from Food Table"

start_openbox
accessibility_bus

# No message may have come: each would have been a "Sorry, ".
no_messages() {
    ! grep -q 'message:' "$messages" || fail "unexpected message: $(cat "$messages")"
}

# Writes to stdout file $1 with line $3 added at the end of the meal whose
# dishes are ended by the header line $2, as the list files write a dish.
with_dish() {
    awk -v header="$2" -v line="$3" \
        '!done && $0 == header { print line; done = 1 } { print }' "$1"
}

# The file shows a line exactly $2.
has_line() { grep -qxF -- "$2" "$1"; }

# True when window id $1 is no longer shown.
unmapped() { ! x11_retry xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }

# The id of a shown window titled $1 other than id $2.
other_window() {
    local id
    for id in $(shown "$1"); do
        [ "$id" = "$2" ] || { echo "$id"; return 0; }
    done
    return 1
}


# Chooses the last dish of the planner's meal popup $1 (0 for breakfast).
pick_last() {
    xdotool windowfocus --sync "$planner" 2>/dev/null || true
    open_popup "$planner_name" "${meal_popups[$1]}"
    close_popup_with End Return
}

egg_line="Egg, whole, raw, fresh (2 × extra large)"$'\t0.8\t14.1'
almonds_line="Nuts, almonds (30 g)"$'\t2.8\t6.4'

step="first start"
start_program --messages "$messages" --focus
[ -f "$list" ] || fail "no list $list_name in the data folder"
cmp "$list" "$shipped" || fail "the list in the data folder is not the shipped one"
[ "$(sed -n 3p "$data/PlendrixPrefs")" = "$list_name.dat" ] || fail "another current list"

step="new dish from the food table: open"
dishes_menu f
table=$(window "$food_table")
focus "$table"

# Breakfast, the meal shown first: two extra large eggs. Return in the search
# field takes the best match; the amount then has the focus, the unit after it.
step="new dish from the food table: eggs for breakfast"
xdotool type --delay 40 "egg raw"
press_and_release Return
press_and_release Tab
xdotool type --delay 40 "e" # "extra large (56 g)", one of it
press_and_release shift+Tab
press_and_release ctrl+a
xdotool type --delay 40 "2"
press_and_release alt+l
wait_until 60 has_line "$list" "$egg_line" \
    || fail "the eggs did not reach the list file: $(cat "$list"; cat "$messages")"

step="new dish from the food table: almonds for the first snack"
focus "$table"
press_and_release alt+m
press_and_release Down # Snack 1
press_and_release alt+s
press_and_release ctrl+a
xdotool type --delay 40 "almond"
press_and_release Return
press_and_release ctrl+a
xdotool type --delay 40 "30" # grams
press_and_release alt+l
wait_until 60 has_line "$list" "$almonds_line" \
    || fail "the almonds did not reach the list file: $(cat "$list"; cat "$messages")"
no_messages

step="new dish from the food table: close"
focus "$table"
press_and_release Escape
wait_until 30 gone "$food_table" || fail "the food table window stays"

with_dish "$shipped" Snack1 "$egg_line" >"$work/with-eggs"
with_dish "$work/with-eggs" Lunch "$almonds_line" >"$work/expected-table"
cmp "$list" "$work/expected-table" \
    || fail "list file differs: $(diff "$work/expected-table" "$list")"

step="the popups offer the new dishes"
pick_last 0
pick_last 1
day=$(copied_day)
# Copy Day goes on with a long name over the line below its meal's.
grep -qE '^Breakfast +Egg, whole, raw, fresh \(2 × +0\.8 +14\.1$' <<<"$day" \
    && grep -A1 '^Breakfast ' <<<"$day" | grep -qE '^ +extra large\)$' \
    || fail "breakfast is not the eggs: $day"
grep -qE '^Snack 1 +Nuts, almonds \(30 g\) +2\.8 +6\.4$' <<<"$day" \
    || fail "the first snack is not the almonds: $day"
quit_with_ctrl_q "$planner"
no_messages
cmp "$list" "$work/expected-table" \
    || fail "list file differs after quitting: $(diff "$work/expected-table" "$list")"

step="import dishes"
csv=$work/Gerichte.csv
{
    printf '\xef\xbb\xbfMahlzeit;Gericht;Kohlenhydrate;Eiweiß\r\n'
    printf 'Breakfast;Quark mit Leinsamen;4,5;18\r\n'
    printf 'snack 1;"Käsewürfel; Gouda";0,1;12,5\r\n'
    printf 'Dinner;Zucchini-Lasagne;7,25;31\r\n'
    printf 'LUNCH;Cobb salad;9;9\r\n'
    printf 'Abendessen;Sauerkraut;3;1\r\n'
} >"$csv"
start_program --messages "$messages" --focus
dishes_menu i
dialog=$(window "Import Dishes")
focus "$dialog"
# The file name field has the focus; a completion of the name may take the
# first Return, so Return is pressed until the dialog is gone. One that comes
# late meets the preview, whose default button is Import, the next step anyway.
press_and_release ctrl+a
xdotool type --delay 20 "$csv"
for _ in 1 2 3; do
    press_and_release Return
    wait_until 20 unmapped "$dialog" && break
done
unmapped "$dialog" || fail "the file dialog stays"
step="import dishes: preview"
imported() { has_line "$list" $'Zucchini-Lasagne\t7.25\t31'; }
preview_or_imported() { imported || other_window "Import Dishes" "$dialog" >/dev/null; }
wait_until 60 preview_or_imported || fail "no preview"
no_messages
if ! imported && preview=$(other_window "Import Dishes" "$dialog"); then
    focus "$preview"
    press_and_release alt+i
    wait_until 30 unmapped "$preview" || fail "the preview stays"
fi
wait_until 60 imported || fail "the import did not reach the list file: $(cat "$list"; cat "$messages")"
quit_with_ctrl_q "$planner"
no_messages

with_dish "$work/expected-table" Snack1 $'Quark mit Leinsamen\t4.5\t18' >"$work/step1"
with_dish "$work/step1" Lunch $'Käsewürfel; Gouda\t0.1\t12.5' >"$work/step2"
with_dish "$work/step2" "Side dish" $'Zucchini-Lasagne\t7.25\t31' >"$work/expected-import"
cmp "$list" "$work/expected-import" \
    || fail "list file differs: $(diff "$work/expected-import" "$list")"

step="food table and import while the editor is open"
age_file "$list"
start_program --messages "$messages" --focus
dishes_menu f
table=$(window "$food_table")
focus "$table"
xdotool type --delay 40 "almond"
press_and_release Return
gone "$food_table" && fail "the food table window closed"
dishes_menu e
window "Edit dish list" >/dev/null
focus "$table"
press_and_release alt+l
expect_message "close the dish list editor before adding a dish from the food table"
dishes_menu i
expect_message "close the dish list editor before importing dishes"
gone "Import Dishes" || fail "a file dialog opened"
shown "Edit dish list" >/dev/null || fail "the editor closed"
quit_with_ctrl_q "$planner"
cmp "$list" "$work/expected-import" || fail "the list changed: $(diff "$work/expected-import" "$list")"
still_aged "$list" || fail "the list file was written again"

echo "PASS: $binary"
