#!/usr/bin/env bash
# Starts the real program in a real X server on an empty data folder: the
# splash comes and goes, the main window shows with its icon, the first run
# leaves its files, and Ctrl+Q ends the program cleanly. Then a start whose
# current list has gone shows its message and ends without touching the
# preferences.
#
# Usage: x11_startup.sh <plendrix binary> <build dir>
# The shipped files are compared with those beside the binary
# (<bin>/../share/plendrix), so an installed binary can be checked the same way.
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"

share=$(dirname "$binary")/../share/plendrix
export HOME=$work XDG_DATA_HOME=$work/data
data=$XDG_DATA_HOME/org.plendrix.Plendrix

step="first start"
# The splash is up for 3.5 seconds over the loaded list, then goes.
start_program --splash wait
$splash_seen || fail "no start-up splash"

step="first-run files"
for list in "Varnholt New Diet Revolution.dat" "Penwarden Vegetarian.dat"; do
    cmp -s "$share/$list" "$data/$list" || fail "\"$list\" not copied from $share"
done
printf '20,80\n20,50\nVarnholt New Diet Revolution.dat\n' | cmp -s - "$data/PlendrixPrefs" \
    || fail "first-run preferences: $(cat "$data/PlendrixPrefs" 2>&1)"
icons=$(xprop -id "$planner" _NET_WM_ICON)
grep -q 'Icon (48 x 48)' <<<"$icons" || fail "the window has no icon"

step="Ctrl+Q"
quit_with_ctrl_q "$planner"
# Only the lines that do not depend on where the window ended up.
sed -n '1p;3p' "$data/PlendrixPrefs" | cmp -s - <(printf '20,80\nVarnholt New Diet Revolution.dat\n') \
    || fail "preferences after quitting: $(cat "$data/PlendrixPrefs")"

step="current list gone"
printf '20,80\n20,50\nGone.dat\n' >"$data/PlendrixPrefs"
age_file "$data/PlendrixPrefs"
start_program --splash none
wait_until 15 shown Plendrix || fail "no message box"
answer_message
expect_exit 1
still_aged "$data/PlendrixPrefs" || fail "the preferences were rewritten"

echo "PASS: $binary"
