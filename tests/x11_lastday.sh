#!/usr/bin/env bash
# The day survives a restart: plan a day in the real program, copy it with
# Copy Day (Ctrl+Shift+C), quit, start again the next morning on an empty day
# (the clock set with libfaketime; on the same date the planner would show
# the day kept for it), reopen it with
# Reopen Last Day (Ctrl+Shift+R) and copy it again. Both copies, read from the
# X clipboard, must show the same dishes and figures.
#
# Usage: x11_lastday.sh <plendrix binary> <build dir>
set -euo pipefail

binary=$1
build_dir=$2

script=x11_lastday
# shellcheck source=x11_support.bash
source "$(dirname "$0")/x11_support.bash"

export HOME=$work XDG_DATA_HOME=$work/data
data=$XDG_DATA_HOME/org.plendrix.Plendrix
messages=$work/messages

# The day as Copy Day puts it on the clipboard, without its date line. The
# clipboard is emptied first, so that a copy still on its way is waited for
# rather than an older one read.
clipboard_has_day() { xclip -o -selection clipboard 2>/dev/null | grep -q '^Total '; }
copied_day() {
    printf 'nothing copied yet' | xclip -i -selection clipboard >/dev/null 2>&1
    xdotool key --window "$planner" ctrl+shift+c
    wait_until 20 clipboard_has_day || fail "Copy Day put no day on the clipboard"
    xclip -o -selection clipboard | grep -v '^Date: '
}

step="plan a day"
start_at "2026-12-15 20:00:00"
pick 0 1
pick 2 3
pick 4 2
pick 5 1
planned=$(copied_day)
grep -q '^Total ' <<<"$planned" || fail "no day on the clipboard: $planned"
[ "$(grep -c '(no dish)' <<<"$planned")" -eq 2 ] || fail "expected two empty meals: $planned"

step="quit"
quit_with_ctrl_q "$planner"
[ -f "$data/PlendrixLastDay" ] || fail "no PlendrixLastDay in the data folder"
[ "$(head -n 1 "$data/PlendrixPrefs")" = "20,80" ] || fail "the preferences changed"

step="start again"
start_at "2026-12-16 08:00:00"
empty=$(copied_day)
[ "$(grep -c '(no dish)' <<<"$empty")" -eq 6 ] || fail "start-up did not show an empty day: $empty"

step="reopen the last day"
xdotool key --window "$planner" ctrl+shift+r
sleep 0.5
shown Plendrix >/dev/null 2>&1 && fail "a message appeared"
reopened=$(copied_day)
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
