# Shared by the scripts that drive the real program in a real X server.
# Source it after setting `script` (a short name for messages) and
# `build_dir`; it re-runs the calling script inside xvfb-run when no server
# of its own is up yet.

if [ -z "${PLENDRIX_X11_SERVER:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" \
        env PLENDRIX_X11_SERVER=1 bash "$0" "$@"
fi
# The real X server, whatever the surrounding test run asks of Qt.
export QT_QPA_PLATFORM=xcb

work=$(mktemp -d)
app=
step="start"
cleanup() {
    if [ -n "$app" ] && kill -0 "$app" 2>/dev/null; then
        kill "$app" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($step): $*" >&2
    import -window root "$build_dir/$script-failure.png" 2>/dev/null \
        && echo "screen saved in $build_dir/$script-failure.png" >&2
    exit 1
}

# Runs a command until it succeeds, for at most $1 seconds.
wait_until() {
    local tries=$(($1 * 10))
    shift
    until "$@" >/dev/null 2>&1; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

shown() { xdotool search --onlyvisible --name "^$1\$"; }
gone() { ! shown "$1"; }

# True once the program ($app) has ended, reaped or not.
exited() {
    [ ! -e "/proc/$app" ] || grep -q '^State:[[:space:]]*Z' "/proc/$app/status"
}

# Waits for the program to end and checks its exit status.
expect_exit() {
    wait_until 10 exited || fail "still running"
    local status=0
    wait "$app" || status=$?
    app=
    [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"
}

planner_title="Plendrix - low carb meal planner"

# Starts the program ($binary) and waits for its main window, with the
# start-up splash gone; sets `app` and `wid`.
start_planner() {
    "$binary" &
    app=$!
    wait_until 15 shown "$planner_title" || fail "no main window titled \"$planner_title\""
    wid=$(shown "$planner_title" | head -n 1)
    wait_until 10 gone "About Plendrix" || fail "the splash did not hide"
}
