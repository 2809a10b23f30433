#!/usr/bin/env bash
# One running Plendrix per data folder, with the real program under a window
# manager (openbox). A second start on the folder of a running one brings the
# running one's planner to the front and ends, status 0, writing nothing; a
# start on another folder is a Plendrix of its own. A lock left by a killed
# Plendrix is taken over. A running one that cannot answer (stopped) gets a
# "Sorry, " from the second start, which ends with status 3. Every file of the
# folder is compared byte for byte around each second start.
#
# Usage: x11_instance.sh <plendrix binary> <build dir>
set -euo pipefail

binary=$(readlink -f "$1")
build_dir=$2

script=x11_instance
# shellcheck source=x11_support.bash
source "$(dirname "$0")/x11_support.bash"

export HOME=$work/home XDG_DATA_HOME=$work/data
mkdir -p "$HOME"
data=$XDG_DATA_HOME/org.plendrix.Plendrix
lock=$data/PlendrixLock

others=()
instance_cleanup() {
    for pid in "${others[@]}"; do
        kill -CONT "$pid" 2>/dev/null || true
        kill "$pid" 2>/dev/null || true
    done
    cleanup
}
trap instance_cleanup EXIT
start_openbox

# The planner of process $1 (several Plendrix share the title).
planner_of() {
    x11_retry xdotool search --all --onlyvisible --pid "$1" --name "^$planner_title\$" |
        head -n 1 | grep .
}
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
lock_names() { [ "$(head -n 1 "$lock" 2>/dev/null)" = "$1" ]; }

# Every file of the data folder, kept to compare with.
snapshot() {
    rm -rf "$work/before"
    cp -a "$data" "$work/before"
}
unchanged() {
    local listed
    listed=$(diff <(cd "$work/before" && find . | LC_ALL=C sort) \
        <(cd "$data" && find . | LC_ALL=C sort)) || fail "files came or went: $listed"
    while IFS= read -r -d '' file; do
        cmp -s "$work/before/$file" "$data/$file" || fail "$file changed"
    done < <(cd "$data" && find . -type f -print0)
}

# Starts a second Plendrix on the data folder in the background; sets `app`.
second_start() {
    PLENDRIX_ECHO_MESSAGES=1 "$binary" 2>"$work/second.err" &
    app=$!
}

step="first start"
start_planner
first=$app
first_planner=$wid
others+=("$first")
app=
wait_until 10 lock_names "$first" || fail "no lock naming the running Plendrix: $(cat "$lock")"

step="another data folder"
XDG_DATA_HOME=$work/other "$binary" &
other=$!
others+=("$other")
wait_until 15 planner_of "$other" || fail "a Plendrix on another data folder did not start"
other_planner=$(planner_of "$other")
wait_until 10 gone "About Plendrix" || fail "the splash did not hide"
xdotool windowactivate --sync "$other_planner" 2>/dev/null || true
wait_until 10 active_is "$other_planner" || fail "the other Plendrix did not come to the front"

step="second start on the same folder"
snapshot
second_start
expect_exit 0
wait_until 15 active_is "$first_planner" \
    || fail "the running Plendrix did not come to the front ($(xdotool getactivewindow))"
kill -0 "$first" || fail "the running Plendrix ended"
kill -0 "$other" || fail "the Plendrix on another folder ended"
grep -q '^message: ' "$work/second.err" && fail "the second start said: $(cat "$work/second.err")"
unchanged

step="quit the other"
app=$other
quit_with_ctrl_q "$other_planner"

step="running Plendrix that cannot answer"
kill -STOP "$first"
snapshot
second_start
# The second start waits for an answer for a while before it says sorry.
wait_until 60 grep -q '^message: Sorry, Plendrix is already running' "$work/second.err" \
    || fail "no message; the second start said: $(cat "$work/second.err")"
answer_message
expect_exit 3
kill -CONT "$first"
unchanged

step="stale lock"
kill -KILL "$first"
wait "$first" 2>/dev/null || true
lock_names "$first" || fail "the killed Plendrix's lock is gone"
start_planner
# The killed planner's window may linger for a moment.
wait_until 15 planner_of "$app" || fail "no planner after a stale lock"
wid=$(planner_of "$app")
wait_until 10 lock_names "$app" || fail "the lock was not taken over: $(head -n 1 "$lock")"
quit_with_ctrl_q "$wid"
[ ! -e "$lock" ] || fail "the lock stays after quitting"

echo "one Plendrix per data folder"
