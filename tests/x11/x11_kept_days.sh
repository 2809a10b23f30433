#!/usr/bin/env bash
# Kept days stay safe in the real program, on dates fixed with libfaketime:
# - "plan tomorrow tonight": Keep Day As from an empty day moves the planner
#   to tomorrow, whose date the title then names; the six dishes chosen there
#   are kept for it;
# - started again on that date, the planner shows the kept day, and a
#   breakfast chosen changes only the breakfast;
# - Keep Day As from an empty day onto a kept date shows that day and asks
#   nothing; its file stays byte for byte;
# - a day opened from the Days window stands against its own targets, and a
#   dish changed there keeps them (the preferences keep theirs);
# - a file of the user's under a day's name, or a link to one, is never
#   written over: one message, the files unchanged under cmp.
#
# Usage: x11_kept_days.sh <plendrix binary> <build dir>
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"
accessibility_bus

export HOME=$work XDG_DATA_HOME=$work/data TZ=UTC LC_ALL=C.UTF-8
data=$XDG_DATA_HOME/org.plendrix.Plendrix
diary=$data/PlendrixDays
messages=$work/messages

# Whether the planner shows the day of $1, as Copy Day puts it on the
# clipboard.
shows_day() { copied_day >"$work/copied" && grep -qF "Date: $1" "$work/copied"; }
expect_shown() {
    wait_until 20 shows_day "$1" || fail "the planner does not show $1: $(cat "$work/copied")"
}

# The meal lines of kept day file $1.
meals_of() { tail -n +5 "$1"; }

step="plan tomorrow tonight"
start_program --at "2026-12-16 21:00:00" --messages "$messages" --focus
keep_day_as
title() { xdotool getwindowname "$planner"; }
wait_until 10 eval '[[ "$(title)" == *"17 December 2026" ]]' \
    || fail "the title does not name the day shown: $(title)"
for meal in 0 1 2 3 4 5; do pick "$meal" 1; done
quit_with_ctrl_q "$planner"
[ ! -e "$diary/2026-12-16.day" ] || fail "the empty day was kept for the 16th"
[ "$(meals_of "$diary/2026-12-17.day" | grep -c $'\t.*\t')" -eq 6 ] \
    || fail "the 17th does not hold six dishes: $(cat "$diary/2026-12-17.day")"
cp "$diary/2026-12-17.day" "$work/planned"

step="started again on the planned date"
start_program --at "2026-12-17 07:30:00" --messages "$messages" --focus
[ "$(title)" = "$planner_title" ] || fail "an ordinary start has the title $(title)"
expect_shown 2026-12-17
while IFS=$'\t' read -r _ dish _; do
    grep -qF "${dish:0:20}" "$work/copied" || fail "\"$dish\" is not shown: $(cat "$work/copied")"
done < <(meals_of "$work/planned")
pick 0 1
quit_with_ctrl_q "$planner"
diff <(meals_of "$work/planned" | tail -n +2) <(meals_of "$diary/2026-12-17.day" | tail -n +2) \
    || fail "other meals than breakfast changed"
cmp -s "$work/planned" "$diary/2026-12-17.day" && fail "the breakfast chosen was not kept"
cp "$diary/2026-12-17.day" "$work/planned"

step="Keep Day As from an empty day onto a kept date"
start_program --at "2026-12-16 10:00:00" --messages "$messages" --focus
keep_day_as
expect_shown 2026-12-17
grep -qF "$(meals_of "$work/planned" | sed -n 5p | cut -f 2 | cut -c 1-20)" "$work/copied" \
    || fail "the kept day's dinner is not shown: $(cat "$work/copied")"
quit_with_ctrl_q "$planner"
cmp "$work/planned" "$diary/2026-12-17.day" || fail "the kept day changed"
grep -q "message: Sorry" "$messages" && fail "messages: $(cat "$messages")"

step="an opened day keeps its targets"
sed -i $'4s/.*/Target\t25\t100/' "$diary/2026-12-17.day"
start_program --at "2026-12-18 09:00:00" --messages "$messages" --focus
press_and_release ctrl+shift+y
days=$(window Days)
# The calendar has the keyboard and starts on the planner's date.
xdotool windowfocus --sync "$days" 2>/dev/null || true
press_and_release Left
press_and_release alt+o
expect_shown 2026-12-17
grep -qE '^Target +25 +100' "$work/copied" || fail "not its own targets: $(cat "$work/copied")"
xdotool windowfocus --sync "$days" 2>/dev/null || true
press_and_release Escape
wait_until 10 gone Days || fail "the Days window stays"
pick 5 1
quit_with_ctrl_q "$planner"
[ "$(sed -n 4p "$diary/2026-12-17.day")" = $'Target\t25\t100' ] \
    || fail "the day's targets were rewritten: $(cat "$diary/2026-12-17.day")"
[ "$(head -n 1 "$data/PlendrixPrefs")" = "20,80" ] \
    || fail "the preferences took the day's targets: $(head -n 1 "$data/PlendrixPrefs")"

step="files of the user's under a day's name"
printf 'not a day, my own file\n' >"$diary/2026-12-19.day"
printf 'my own notes\n' >"$work/notes"
ln -s "$work/notes" "$diary/2026-12-20.day"
for date in 2026-12-19 2026-12-20; do
    cp "$(readlink -f "$diary/$date.day")" "$work/mine"
    keeping_fails_once "$date"
    cmp "$work/mine" "$(readlink -f "$diary/$date.day")" || fail "the file of $date was written"
done
[ -L "$diary/2026-12-20.day" ] || fail "the link was replaced"

echo "PASS: $binary"
