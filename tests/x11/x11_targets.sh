#!/usr/bin/env bash
# Targets that follow the week, in the real program and by the keyboard alone:
# - the Targets window plans "Rest day" 20/80 and "Training day" 40/100 with
#   Tuesdays and Thursdays for training; on a Tuesday the planner shows
#   40/100 at once;
# - a day kept as the next Wednesday takes that day's 20/80, and its file
#   holds them; a later change of the training set leaves the kept Tuesday
#   unchanged under cmp;
# - back to "The same every day", the preferences file stays byte for byte.
#
# Usage: x11_targets.sh <plendrix binary> <build dir>
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"
accessibility_bus

export HOME=$work XDG_DATA_HOME=$work/data TZ=UTC LC_ALL=C.UTF-8
data=$XDG_DATA_HOME/org.plendrix.Plendrix
diary=$data/PlendrixDays
targets=$data/PlendrixTargets
messages=$work/messages

# Whether the planner's targets are $1 (as "40 100"), as Copy Day shows them.
targets_shown() {
    copied_day >"$work/copied" \
        && grep -Eq "^Target +${1% *}(\.0)? +${1#* }(\.0)?\$" "$work/copied"
}
expect_targets() {
    wait_until 20 targets_shown "$1" || fail "the planner's targets are not $1: $(cat "$work/copied")"
}

# Opens the Targets window from the planner with its shortcut; sets `window`.
open_targets() {
    xdotool windowfocus --sync "$planner" 2>/dev/null || true
    press_and_release ctrl+shift+t
    window=$(window Targets)
    xdotool windowfocus --sync "$window" 2>/dev/null || true
}

# OK by Return, and the window gone.
targets_ok() {
    press_and_release Return
    wait_until 10 gone Targets || fail "the Targets window stays: $(cat "$messages")"
}

# A button's letter presses it a moment after it takes the keyboard: the
# keys after it wait for what the press does.
expect_focus() {
    tree wait-focused "$1" "$2" 2>"$work/focus.err" || fail "$(cat "$work/focus.err")"
}
radio_checked() { tree dump 2>/dev/null | grep -F "radio button '$1'" | grep -q 'checked'; }
choose_radio() {
    press_and_release "$1"
    wait_until 10 radio_checked "$2" || fail "\"$2\" is not chosen"
}

# Types $1 over the text of the field with the keyboard.
retype() {
    xdotool key ctrl+a
    xdotool type --delay 40 "$1"
}

# Adds a set named $1 with carbohydrate $2 and protein $3: Add Set gives its
# name field the keyboard, and Tab goes on through kind and amount.
add_set() {
    press_and_release alt+d
    expect_focus text "Name of the set"
    retype "$1"
    xdotool key Tab Tab
    retype "$2"
    xdotool key Tab Tab
    retype "$3"
}

step="first run"
start_program --at "2026-12-14 09:00:00" --messages "$messages" --focus
quit_with_ctrl_q "$planner"

step="plan training days"
start_program --at "2026-12-15 10:00:00" --messages "$messages" --focus
open_targets
choose_radio alt+e "A set for each weekday"
add_set "Rest day" 20 80
add_set "Training day" 40 100
# The weekdays from Monday (this locale's first), each a popup whose rows
# are the standing targets, then the sets in order.
press_and_release alt+w
expect_focus "combo box" "Targets of every Monday*"
for day in Monday Tuesday Wednesday Thursday Friday Saturday Sunday; do
    case $day in
    Tuesday | Thursday) xdotool key Down Down ;;
    *) xdotool key Down ;;
    esac
    xdotool key Tab
done
targets_ok
[ -f "$targets" ] || fail "no targets file"
grep -qP '^Weekdays\tRest day\tTraining day\tRest day\tTraining day\tRest day\tRest day\tRest day$' \
    "$targets" || fail "the weekdays are not planned: $(cat "$targets")"
expect_targets "40 100"

step="keep the Tuesday as the next Wednesday"
pick 0 1
keep_day_as
expect_targets "20 80"
wait_until 10 test -f "$diary/2026-12-16.day" || fail "no day kept for the 16th"
sed -n 4p "$diary/2026-12-16.day" | grep -qP '^Target\t20\t80$' \
    || fail "the Wednesday kept other targets: $(cat "$diary/2026-12-16.day")"
sed -n 4p "$diary/2026-12-15.day" | grep -qP '^Target\t40\t100$' \
    || fail "the Tuesday kept other targets: $(cat "$diary/2026-12-15.day")"
cp "$diary/2026-12-15.day" "$work/tuesday"
quit_with_ctrl_q "$planner"

step="change the training set later"
start_program --at "2026-12-16 10:00:00" --messages "$messages" --focus
open_targets
# The sets list, its second row, then the carbohydrate amount.
press_and_release alt+s
xdotool key Down
press_and_release alt+c
xdotool key Tab
expect_focus text "Carbohydrate target of the set"
retype 45
targets_ok
grep -qP '^Set\tTraining day\tat most\t45\tabout\t100$' "$targets" \
    || fail "the training set did not change: $(cat "$targets")"
quit_with_ctrl_q "$planner"
cmp "$work/tuesday" "$diary/2026-12-15.day" || fail "the kept Tuesday changed"

step="the same every day"
cp "$data/PlendrixPrefs" "$work/prefs"
start_program --at "2026-12-17 10:00:00" --messages "$messages" --focus
expect_targets "45 100"
open_targets
choose_radio alt+a "The same every day"
targets_ok
expect_targets "20 80"
quit_with_ctrl_q "$planner"
cmp "$work/prefs" "$data/PlendrixPrefs" || fail "the preferences changed: $(cat "$data/PlendrixPrefs")"
grep -q "message: Sorry" "$messages" && fail "messages: $(cat "$messages")"

echo "PASS: $binary"
