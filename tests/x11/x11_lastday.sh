#!/usr/bin/env bash
# The day survives a restart: plan a day in the real program, copy it with
# Copy Day (Ctrl+Shift+C), quit, start again the next morning on an empty day
# (the clock set with libfaketime; on the same date the planner would show
# the day kept for it), reopen it with
# Reopen Last Day (Ctrl+Shift+R) and copy it again. Both copies, read from the
# X clipboard, must show the same dishes and figures.
#
# Usage: x11_lastday.sh <plendrix binary> <build dir>
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"
accessibility_bus

export HOME=$work XDG_DATA_HOME=$work/data
data=$XDG_DATA_HOME/org.plendrix.Plendrix
messages=$work/messages

# The day as Copy Day puts it on the clipboard, without its date line.
copied_undated() { copied_day | grep -v '^Date: '; }

step="plan a day"
start_program --at "2026-12-15 20:00:00" --messages "$messages" --focus
pick 0 1
pick 2 3
pick 4 2
pick 5 1
planned=$(copied_undated)
grep -q '^Total ' <<<"$planned" || fail "no day on the clipboard: $planned"
[ "$(grep -c '(no dish)' <<<"$planned")" -eq 2 ] || fail "expected two empty meals: $planned"

step="quit"
quit_with_ctrl_q "$planner"
[ -f "$data/PlendrixLastDay" ] || fail "no PlendrixLastDay in the data folder"
[ "$(head -n 1 "$data/PlendrixPrefs")" = "20,80" ] || fail "the preferences changed"

step="start again"
start_program --at "2026-12-16 08:00:00" --messages "$messages" --focus
empty=$(copied_undated)
[ "$(grep -c '(no dish)' <<<"$empty")" -eq 6 ] || fail "start-up did not show an empty day: $empty"

step="reopen the last day"
xdotool key --window "$planner" ctrl+shift+r
# The copy comes after the reopen, and would meet the box of a message.
reopened=$(copied_undated)
shown Plendrix >/dev/null 2>&1 && fail "a message appeared"
grep -q '^message: ' "$messages" && fail "a message appeared: $(cat "$messages")"
# A meal never touched shows empty fields, one reopened without a dish "0"
# and "0"; both say no dish, so those lines are compared by their meal alone.
same_day() { sed -E 's/^(.*\(no dish\)).*$/\1/' <<<"$1"; }
[ "$(same_day "$reopened")" = "$(same_day "$planned")" ] || fail "reopened day differs:
--- planned
$planned
--- reopened
$reopened"

quit_with_ctrl_q "$planner"
echo "last day reopened"
