#!/usr/bin/env bash
# The plan window of the real program in a real X server.
# - It follows the planner: with the window open the list is switched in the
#   chooser, and "Use plan" then puts the best plan of the new list into the
#   day, never the dishes of the new list at the old plan's positions. The
#   day left behind (PlendrixLastDay) is compared byte for byte.
# - Rankings nobody waits for stop: on a list of 6 x 1,000 dishes the window
#   is opened, a tick changed, the window closed and opened again, and the
#   program quit while a ranking runs; it must end within this script's own
#   time limits.
# - Its size is the user's: the window can be resized and maximised, and the
#   size it is closed with is kept in PlendrixPlanWindow (compared byte for
#   byte) and given back when it opens again.
#
# Usage: x11_planwindow.sh <plendrix binary> <build dir>
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"

export HOME=$work XDG_DATA_HOME=$work/data
data=$XDG_DATA_HOME/org.plendrix.Plendrix
plan_title="Plan the rest of the day"

# A dish list with dinners only: "name carb protein" arguments.
write_list() {
    local file=$1
    shift
    {
        printf 'Breakfast\nSnack1\nLunch\nSnack2\nSupper\n'
        for dish in "$@"; do
            read -r name carb prot <<<"$dish"
            printf '%s\t%s\t%s\n' "${name//_/ }" "$carb" "$prot"
        done
        printf 'Side dish\nend\n%s\n' "$file"
    } >"$data/$file"
}

# A list of $2 dishes in every meal.
write_long_list() {
    awk -v n="$2" -v file="$1" 'BEGIN {
        split("Breakfast Snack1 Lunch Snack2 Supper", meals, " ")
        meals[6] = "Side dish"
        for (m = 1; m <= 6; m++) {
            print meals[m]
            for (k = 1; k <= n; k++)
                printf "Dish %d of %d\t%.1f\t%.1f\n", k, m, (k * 37 % 230) / 10, (k * 53 % 410) / 10
        }
        print "end"
        print file
    }' >"$data/$1"
}

open_plan_window() {
    activate "$planner"
    xdotool key --clearmodifiers ctrl+shift+d
    plan=$(window "$plan_title")
}

# Uses the selected plan, then tells whether the day has dinner $1.
use_plan_gives() {
    activate "$plan"
    xdotool key --clearmodifiers alt+u
    activate "$planner"
    copied_day | grep -q "$1"
}

size_of() { xdotool getwindowgeometry "$1" | sed -n 's/^ *Geometry: //p'; }

start_openbox
accessibility_bus

mkdir -p "$data"
printf '20,80\n40,40\nAlpha.dat\n' >"$data/PlendrixPrefs"
# The best dinner of Alpha is at position 2, of Beta at position 1: a plan
# of Alpha used on Beta would give "Beta other".
write_list Alpha.dat "Alpha_bad 1 1" "Alpha_best 20 80"
write_list Beta.dat "Beta_stew 20 80" "Beta_other 1 1"

step="a list switched under the plan window"
start_program --splash wait
open_plan_window
activate "$planner"
choose "$planner_name" "Current dish list" "Beta"
# The window plans again for Beta; a plan used before it has caught up is
# refused and planned again, so a few tries may be needed, never a wrong day.
got_day=false
for _ in $(seq 15); do
    if use_plan_gives "Beta stew"; then
        got_day=true
        break
    fi
    sleep 1
done
$got_day || fail "the day did not get Beta's best dinner:
$(copied_day)"
copied_day | grep -q "Beta other" && fail "the day got a dinner of another plan"
quit_with_ctrl_q "$planner"
# The day's file, byte for byte, with or without the dinner's amounts after
# its name (the file keeps them since they tell apart dishes of one name).
for dinner in 'Beta stew' 'Beta stew\t20\t80'; do
    printf 'Plendrix last day\nBeta.dat\nBreakfast\t\nSnack1\t\nLunch\t\nSnack2\t\nSupper\t%b\nSide dish\t\n' \
        "$dinner" >"$work/expected-day"
    cmp -s "$work/expected-day" "$data/PlendrixLastDay" && break
done
cmp "$work/expected-day" "$data/PlendrixLastDay" || fail "PlendrixLastDay differs: $(cat -A "$data/PlendrixLastDay")"

step="the plan window's size"
start_program --splash wait
open_plan_window
xprop -id "$plan" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_MAXIMIZE_HORZ \
    || fail "the plan window cannot be maximised"
xdotool windowsize --sync "$plan" 700 500 2>/dev/null || xdotool windowsize "$plan" 700 500
wait_until 10 test "$(size_of "$plan")" = 700x500 || fail "the window kept $(size_of "$plan")"
activate "$plan"
press_and_release Escape
wait_until 10 gone "$plan_title" || fail "Escape left the plan window open"
printf '700,500\n' >"$work/expected-size"
cmp "$work/expected-size" "$data/PlendrixPlanWindow" \
    || fail "PlendrixPlanWindow holds: $(cat -A "$data/PlendrixPlanWindow")"
open_plan_window
wait_until 10 test "$(size_of "$plan")" = 700x500 || fail "the window came back at $(size_of "$plan")"
quit_with_ctrl_q "$planner"

step="quitting while a long list is planned"
write_long_list Long.dat 1000
printf '20,80\n40,40\nLong.dat\n' >"$data/PlendrixPrefs"
# Today's kept day, planned with Beta, would be shown at the start with a
# question about Beta's dishes that Long.dat lacks: this step is about the
# plan window alone.
rm -r "$data/PlendrixDays"
start_program --splash wait
open_plan_window
# A newer request, a closed window, and a ranking running at the quit.
activate "$plan"
xdotool key --clearmodifiers alt+e
sleep 0.5
press_and_release Escape
wait_until 10 gone "$plan_title" || fail "Escape left the plan window open"
open_plan_window
sleep 1
quit_with_ctrl_q "$plan"

echo "plan window follows the planner, keeps its size and stops its rankings"
