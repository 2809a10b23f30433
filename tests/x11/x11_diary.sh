#!/usr/bin/env bash
# The diary in the real program, on dates fixed with libfaketime:
# - a day planned "yesterday" and one "today" are kept under their own dates,
#   with their dishes, amounts and targets;
# - a day still planned after midnight stays on the date it began on;
# - a clock set back plans that earlier date and leaves the later days alone;
# - a logout (SIGTERM) keeps the day as a close does;
# - a list switch leaves the kept day as it was;
# - no folder to keep in (a file in its place): one message, however many
#   changes, the day still shown, the file in the way untouched.
# Every kept file is compared byte for byte.
#
# Usage: x11_diary.sh <plendrix binary> <build dir>
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"
accessibility_bus

export HOME=$work XDG_DATA_HOME=$work/data
data=$XDG_DATA_HOME/org.plendrix.Plendrix
days=$data/PlendrixDays
messages=$work/messages

# The kept day of date $1 as it must read: list $2, the targets, then the six
# meals' lines given as the remaining arguments.
expect_day() {
    local file=$days/$1.day expected=$work/expected
    [ -f "$file" ] || fail "no day kept for $1; the diary has: $(ls "$days" 2>/dev/null)"
    {
        printf 'Plendrix kept day\n%s\n%s\n' "$1" "$2"
        shift 2
        printf '%s\n' "$@"
    } >"$expected"
    cmp "$file" "$expected" || fail "the day of $1 reads: $(cat "$file")"
}

list="Varnholt New Diet Revolution.dat"
targets=$'Target\t20\t80'

step="plan yesterday"
start_program --at "2026-12-12 20:00:00" --messages "$messages" --focus
pick 0 1
pick 4 2
quit_with_ctrl_q "$planner"
expect_day 2026-12-12 "$list" "$targets" $'Breakfast\tTwo boiled eggs\t1\t12.5' $'Snack1\t' \
    $'Lunch\t' $'Snack2\t' $'Supper\tRoast chicken thighs\t0\t38' $'Side dish\t'
cp "$days/2026-12-12.day" "$work/yesterday"

step="plan today past midnight"
start_program --at "2026-12-13 23:59:50" --messages "$messages" --focus
pick 2 1
# Past midnight by the program's clock before the choice is kept.
wait_until 30 clock_past "2026-12-14 00:00:01" || fail "the clock did not pass midnight"
pick 5 1
quit_with_ctrl_q "$planner"
[ ! -e "$days/2026-12-14.day" ] || fail "the day went to the next date"
grep -q $'^Lunch\t' "$days/2026-12-13.day" && grep -q $'^Side dish\t.' "$days/2026-12-13.day" \
    || fail "today's day: $(cat "$days/2026-12-13.day")"
cmp "$days/2026-12-12.day" "$work/yesterday" || fail "yesterday's day changed"
cp "$days/2026-12-13.day" "$work/today"

step="clock set back"
start_program --at "2026-12-11 09:00:00" --messages "$messages" --focus
pick 1 1
quit_with_ctrl_q "$planner"
[ -f "$days/2026-12-11.day" ] || fail "no day kept for the earlier date"
cmp "$days/2026-12-12.day" "$work/yesterday" || fail "a later day changed"
cmp "$days/2026-12-13.day" "$work/today" || fail "a later day changed"

step="logout"
start_program --at "2026-12-10 12:00:00" --messages "$messages" --focus
pick 0 2
kill -TERM "$app"
expect_exit 0
grep -q $'^Breakfast\t.' "$days/2026-12-10.day" || fail "the day was not kept at SIGTERM"

step="list switched"
start_program --at "2026-12-12 21:00:00" --messages "$messages" --focus
# Another list empties the day shown; nothing was chosen, so the day kept
# for the 12th stays.
xdotool windowfocus --sync "$planner" 2>/dev/null || true
open_popup "$planner_name" "Current dish list"
close_popup_with Down Return
quit_with_ctrl_q "$planner"
cmp "$days/2026-12-12.day" "$work/yesterday" || fail "a list switch replaced the kept day"

step="no folder to keep in"
mv "$days" "$work/days"
printf 'in the way' >"$days"
keeping_fails_once 2026-12-09
[ "$(cat "$days")" = "in the way" ] || fail "the file in the way was changed"

echo "PASS: $binary"
