#!/usr/bin/env bash
# The diary and the Days window in the real program, run on fixed dates:
# - a day planned "yesterday" evening and one planned "today" are kept under
#   their own dates when the program quits;
# - File > Days... (Ctrl+Shift+Y) shows them; damaged, foreign and oversized
#   day files are named in one message, files whose names are no date are
#   not; Open in Planner (Alt+O) puts yesterday's day in the planner, as
#   Copy Day then shows; Escape closes the window;
# - nothing in the diary is rewritten by any of that, byte for byte;
# - in English (US), whose weeks start on Sunday, the window opened on the
#   Sunday after shows the week just planned, as Copy Week (Alt+C) then says;
# - Keep Day As takes a date typed in the locale's short form with a
#   two-digit year as typed.
#
# Usage: x11_days.sh <plendrix binary> <build dir>
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"
accessibility_bus

export HOME=$work XDG_DATA_HOME=$work/data TZ=UTC
data=$XDG_DATA_HOME/org.plendrix.Plendrix
diary=$data/PlendrixDays
messages=$work/messages
yesterday=2026-12-15
today=2026-12-16

# The dish names of kept day file $1, one a line.
dishes_of() { tail -n +5 "$1" | cut -f 2; }

# Every file of the diary with its checksum.
diary_sums() { (cd "$diary" && find . -type f -print0 | sort -z | xargs -0 md5sum); }

step="plan yesterday evening"
start_program --at "$yesterday 21:30:00" --messages "$messages" --focus
pick 0 1
pick 4 2
quit_with_ctrl_q "$planner"
[ -f "$diary/$yesterday.day" ] || fail "no day kept for $yesterday: $(ls "$diary" 2>&1)"
[ "$(sed -n 2p "$diary/$yesterday.day")" = "$yesterday" ] || fail "$(cat "$diary/$yesterday.day")"

step="plan today"
start_program --at "$today 08:00:00" --messages "$messages" --focus
pick 0 2
pick 2 1
quit_with_ctrl_q "$planner"
[ -f "$diary/$today.day" ] || fail "no day kept for $today: $(ls "$diary")"
[ "$(sed -n 2p "$diary/$today.day")" = "$today" ] || fail "$(cat "$diary/$today.day")"
[ "$(find "$diary" -type f | wc -l)" -eq 2 ] || fail "other days kept: $(ls "$diary")"
[ "$(dishes_of "$diary/$yesterday.day")" != "$(dishes_of "$diary/$today.day")" ] \
    || fail "today's day is yesterday's"

step="day files the window cannot read"
printf 'Plendrix kept day\n2026-12-01\ncut short' >"$diary/2026-12-01.day"
printf '\211PNG\r\n\032\n' >"$diary/2026-12-02.day"
cp "$diary/$today.day" "$diary/2026-12-03.day"
sed -i "2s/.*/2026-12-03/" "$diary/2026-12-03.day"
truncate -s 1100000 "$diary/2026-12-03.day"
echo "not a day" >"$diary/notes.txt"
echo "not a day" >"$diary/2026-13-01.day"
before=$(diary_sums)

step="open the Days window"
start_program --at "$today 12:00:00" --messages "$messages" --focus
press_and_release ctrl+shift+y
wait_until 20 grep -qF "message: Sorry, " "$messages" || fail "no message; got: $(cat "$messages")"
message=$(grep -F "message: Sorry, " "$messages")
[ "$(echo "$message" | wc -l)" -eq 1 ] || fail "more than one message: $message"
for name in 2026-12-01.day 2026-12-02.day 2026-12-03.day; do
    [[ $message == *"$name"* ]] || fail "the message does not name $name: $message"
done
for name in notes.txt 2026-13-01.day "$today" "$yesterday"; do
    [[ $message != *"$name"* ]] || fail "the message names $name: $message"
done
wait_until 15 shown Plendrix || fail "no message box"
answer_message
days=$(window Days)

step="open yesterday's day in the planner"
# The calendar has the keyboard and starts on the planner's date, today.
xdotool windowfocus --sync "$days" 2>/dev/null || true
press_and_release Left
press_and_release alt+o
xdotool windowfocus --sync "$planner" 2>/dev/null || true
# Copy Day says what the planner shows now: yesterday's dishes, on its date.
copied() {
    press_and_release ctrl+shift+c
    xclip -o -selection clipboard >"$work/copied" 2>/dev/null \
        && grep -qF "Date: $yesterday" "$work/copied"
}
wait_until 20 copied || fail "the planner does not show $yesterday: $(cat "$work/copied")"
while IFS= read -r dish; do
    [ -z "$dish" ] || grep -qF "${dish:0:20}" "$work/copied" \
        || fail "the planner does not show \"$dish\": $(cat "$work/copied")"
done < <(dishes_of "$diary/$yesterday.day")
[ "$(grep -cF "message: Sorry, " "$messages")" -eq 1 ] \
    || fail "a message for a day the list has whole: $(cat "$messages")"
days=$(window Days)

step="Escape closes it"
xdotool windowfocus --sync "$days" 2>/dev/null || true
press_and_release Escape
wait_until 10 gone Days || fail "the Days window stays"
quit_with_ctrl_q "$planner"
[ "$(diary_sums)" = "$before" ] || fail "the diary changed: $(diff <(echo "$before") <(diary_sums))"

step="in English (US), on the Sunday after, the week just planned"
export LC_ALL=en_US.UTF-8
start_program --at "2026-12-20 09:00:00" --messages "$messages" --focus
press_and_release ctrl+shift+y
wait_until 20 grep -qF "message: Sorry, " "$messages" || fail "no message; got: $(cat "$messages")"
wait_until 15 shown Plendrix || fail "no message box"
answer_message
days=$(window Days)
week=""
copied_week() {
    xdotool windowfocus --sync "$days" 2>/dev/null || true
    press_and_release alt+c
    week=$(xclip -o -selection clipboard 2>/dev/null | sed -n 2p)
    [ "$week" = "Week: 2026-12-13 to 2026-12-19" ]
}
wait_until 20 copied_week || fail "the Days window shows another week: $week"
xdotool windowfocus --sync "$days" 2>/dev/null || true
press_and_release Escape
wait_until 10 gone Days || fail "the Days window stays"

step="Keep Day As a date typed in English (US)"
pick 0 1
keep_day_as 12/24/26
wait_until 20 test -f "$diary/2026-12-24.day" || fail "no day kept for 2026-12-24: $(ls "$diary")"
[ "$(sed -n 2p "$diary/2026-12-24.day")" = 2026-12-24 ] || fail "$(cat "$diary/2026-12-24.day")"
[ "$(dishes_of "$diary/2026-12-24.day" | grep -c .)" -eq 1 ] \
    || fail "not the day shown: $(cat "$diary/2026-12-24.day")"
quit_with_ctrl_q "$planner"
unset LC_ALL
[ -z "$(find "$diary" -name '*.day' ! -name '2026-*')" ] \
    || fail "a day kept under a misread year: $(ls "$diary")"

echo "PASS: $binary"
