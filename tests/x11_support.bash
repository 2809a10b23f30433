# Shared by the scripts that drive the real program in a real X server.
# Source it after setting `script` (a short name for messages) and
# `build_dir`; it re-runs the calling script inside xvfb-run when no server
# of its own is up yet.

if [ -z "${PLENDRIX_X11_SERVER:-}" ]; then
    # A server of the script's own on a display number the server picks itself
    # (-displayfd), so that scripts run side by side never share one, as two
    # `xvfb-run -a` started together can. It listens on its local socket only.
    x11_dir=$(mktemp -d)
    # -noreset: the server does not start over whenever its last client
    # goes, which it would do between a quit and the next start.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -ac -noreset \
        3>"$x11_dir/display" 2>"$x11_dir/log" &
    x11_server=$!
    for _ in $(seq 100); do
        [ -s "$x11_dir/display" ] && break
        sleep 0.1
    done
    [ -s "$x11_dir/display" ] || { cat "$x11_dir/log" >&2; echo "FAIL: no X server" >&2; exit 1; }
    x11_status=0
    DISPLAY=:$(head -n 1 "$x11_dir/display") PLENDRIX_X11_SERVER=1 env -u XAUTHORITY \
        bash "$0" "$@" || x11_status=$?
    kill "$x11_server" 2>/dev/null || true
    wait "$x11_server" 2>/dev/null || true
    rm -rf "$x11_dir"
    exit "$x11_status"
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

# Presses Ctrl+Q in window $1 until the program ends, and checks that it ends
# with status 0. Qt matches a shortcut before it has taken in a focus change
# that came in the same batch of events, so a press right after the window got
# the focus can find no active window; a person never types that fast.
quit_with_ctrl_q() {
    for _ in 1 2 3; do
        xdotool windowfocus --sync "$1" 2>/dev/null || true
        press_and_release ctrl+q
        wait_until 5 exited && break
    done
    expect_exit 0
}

# Keys that may close the window they go to are typed on the keyboard, not
# sent to that window: a release sent to a window that is gone fails and
# leaves the keys held, and their autorepeat then answers the next start.
press_and_release() { xdotool key "$@"; }

# Helpers for driving the program's windows.

planner_title="Plendrix - low carb meal planner"

# The id of the shown window with exactly this title, waiting for it.
window() {
    wait_until 15 shown "$1" || fail "no window \"$1\""
    shown "$1" | head -n 1
}

click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 0.3
}

# Chooses a row of a popup menu by typing the start of its text.
choose() {
    click "$1" "$2" "$3"
    xdotool type --delay 40 "$4"
    xdotool key Return
    sleep 0.3
}

# Adds a dish to the meal page shown in the editor: name, carbohydrate and
# protein, each cell reached by Tab, the last one left with Return.
add_dish() {
    click "$1" 487 340 # "Add dish"
    xdotool type --delay 20 "$2"
    xdotool key Tab
    xdotool type "$3"
    xdotool key Tab
    xdotool type "$4"
    xdotool key Return
    sleep 0.3
}

# Starts the program ($binary) with its home and data in $work and waits for
# the planner ($planner); a press on the start-up splash ends it early.
start_program() {
    mkdir -p "$work/home"
    HOME="$work/home" XDG_DATA_HOME="$work/data" "$binary" &
    app=$!
    planner=$(window "$planner_title")
    if shown "About Plendrix" >/dev/null 2>&1; then
        click "$(shown "About Plendrix" | head -n 1)" 100 70
    fi
    wait_until 10 gone "About Plendrix" || fail "the start-up splash stays"
}

# Presses Return in the program's message box.
answer_message() {
    local box
    box=$(shown Plendrix | head -n 1)
    xdotool windowfocus --sync "$box"
    press_and_release Return
}

# Checks the preferences the program left in $data: targets $1, a window
# position, current list $2.
check_prefs() {
    local prefs
    mapfile -t prefs <"$data/PlendrixPrefs"
    [ "${#prefs[@]}" -eq 3 ] || fail "PlendrixPrefs has ${#prefs[@]} lines"
    [ "${prefs[0]}" = "$1" ] || fail "targets written as ${prefs[0]}"
    [[ "${prefs[1]}" =~ ^-?[0-9]+,-?[0-9]+$ ]] || fail "position written as ${prefs[1]}"
    [ "${prefs[2]}" = "$2" ] || fail "the preferences name ${prefs[2]}"
}

# Sets file $1's time well into the past, and later checks it was not rewritten.
age_file() { touch -d '2001-01-01 00:00' "$1"; }
still_aged() { [ "$(stat -c %Y "$1")" = "$(date -d '2001-01-01 00:00' +%s)" ]; }

# Starts the program ($binary) and waits for its main window, with the
# start-up splash gone; sets `app` and `wid`.
start_planner() {
    "$binary" &
    app=$!
    wait_until 15 shown "$planner_title" || fail "no main window titled \"$planner_title\""
    wid=$(shown "$planner_title" | head -n 1)
    wait_until 10 gone "About Plendrix" || fail "the splash did not hide"
}
