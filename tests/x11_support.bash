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
# A runtime folder of the script's own, as a desktop session gives one: a
# running Plendrix listens there for later starts.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
app=
step="start"
wm=
cleanup() {
    if [ -n "$app" ] && kill -0 "$app" 2>/dev/null; then
        kill "$app" 2>/dev/null || true
    fi
    [ -z "$wm" ] || kill "$wm" 2>/dev/null || true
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

# Starts the window manager (openbox) for the rest of the script, `wm` its
# process, and waits until it manages windows.
wm_running() { xprop -root -notype _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
start_openbox() {
    step="window manager"
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    wait_until 30 wm_running || fail "openbox did not come up: $(cat "$work/openbox.log")"
}

# Runs an X tool that looks through the server's windows ("$@", such as
# xdotool search) until it gets through, for at most x11_patience seconds.
# Windows come and go all the time (menus, message boxes, the window manager's
# frames); one that closes between being listed and being asked about makes
# Xlib end the tool on an X error (BadWindow), whatever it was looking for.
# Such a run says nothing about the windows sought, so it is run again. The
# tool's own output and status are passed on; status 3 when the X errors
# outlast the patience.
x11_patience=60
x11_retry() {
    local errors=$work/x11-errors.$BASHPID output status message
    local deadline=$((SECONDS + x11_patience))
    while :; do
        status=0
        output=$("$@" 2>"$errors") || status=$?
        message=$(<"$errors")
        if [[ $message != *"X Error of failed request"* ]]; then
            [ -z "$message" ] || printf '%s\n' "$message" >&2
            [ -z "$output" ] || printf '%s\n' "$output"
            return "$status"
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            printf 'X errors for %s seconds from: %s\n%s\n' "$x11_patience" "$*" "$message" >&2
            return 3
        fi
        sleep 0.05
    done
}

# The ids of the shown windows titled exactly $1, one a line; status 1 when
# there is none, above 1 when the X server could not be asked.
shown() {
    local title='' char i
    for ((i = 0; i < ${#1}; i++)); do
        char=${1:i:1}
        case $char in
        '[' | ']' | '\' | . | '*' | '^' | '$' | + | '?' | '(' | ')' | '{' | '}' | '|') title+='\' ;;
        esac
        title+=$char
    done
    x11_retry xdotool search --onlyvisible --name "^$title\$"
}

# True only when the server was asked and showed no window titled $1.
gone() {
    local status=0
    shown "$1" >/dev/null || status=$?
    [ "$status" -eq 1 ]
}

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
    local ids tries=150
    until ids=$(shown "$1" 2>/dev/null); do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || fail "no window \"$1\""
        sleep 0.1
    done
    echo "${ids%%$'\n'*}"
}

# Like window, but no failure when none is shown: for windows that may close
# by themselves at any moment, such as the start-up splash.
window_if_shown() {
    local ids
    ids=$(shown "$1" 2>/dev/null) || return 1
    echo "${ids%%$'\n'*}"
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
# the planner ($planner); a key on the start-up splash ends it early.
start_program() {
    mkdir -p "$work/home"
    HOME="$work/home" XDG_DATA_HOME="$work/data" "$binary" &
    app=$!
    planner=$(window "$planner_title")
    splash_over end
}

# Waits until the start-up splash has come and gone; sets splash_seen. The
# planner shows first and the splash only once the list is loaded, so a look
# that finds no splash may come before it: a start that shows none costs a
# wait. With "end" the splash is ended early, with a key: it also goes by
# itself at any moment, and a key that comes too late reaches the planner and
# does nothing there, where a click would land on the planner behind it.
splash_seen=false
splash_over() {
    local tries=150
    splash_seen=false
    until window_if_shown "About Plendrix" >/dev/null; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || break
        sleep 0.1
    done
    if [ "$tries" -gt 0 ]; then
        splash_seen=true
        [ "${1:-}" != end ] || press_and_release Escape
    fi
    wait_until 10 gone "About Plendrix" || fail "the start-up splash stays"
}

# Presses Return in the program's message box and waits until the box is
# gone: a key pressed while it is still closing would go to the box.
answer_message() {
    local box
    box=$(window Plendrix)
    xdotool windowfocus --sync "$box"
    press_and_release Return
    wait_until 10 unmapped "$box" || fail "the message box stays"
}

# True once window $1 is no longer shown (or no longer there at all).
unmapped() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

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
    wid=$(window "$planner_title")
    splash_over
}

# The height of the planner's ($planner) menu bar: what the window has
# beyond its designed 522 pixels, below which the designed places lie.
menu_height() {
    local HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$planner" | grep '^HEIGHT=')"
    echo $((HEIGHT - 522))
}

# Chooses a dish in the planner ($planner): meal popup $1 (0 for breakfast),
# the dish $2 rows down from where the popup stands.
pick() {
    xdotool windowfocus --sync "$planner" 2>/dev/null || true
    click "$planner" 200 $((70 + 40 * $1 + $(menu_height) + 10))
    for ((k = 0; k < $2; k++)); do xdotool key Down; done
    xdotool key Return
    sleep 0.3
}

# Starts the program ($binary) with its clock at $1 ("2026-12-12 20:00:00"),
# running on from there (timers keep their own clock), and its messages
# echoed to $messages; waits for the planner ($planner), the splash gone.
# The clock comes from libfaketime, preloaded: a sanitizer build's runtime
# must be told that it may come after it in the list of libraries.
faketime_library=/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1
start_at() {
    [ -f "$faketime_library" ] \
        || faketime_library=$(dpkg -L libfaketime | grep -m1 '/libfaketimeMT.so.1$')
    : >"$messages"
    LD_PRELOAD=$faketime_library FAKETIME="@$1" FAKETIME_DONT_FAKE_MONOTONIC=1 \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        PLENDRIX_ECHO_MESSAGES=1 "$binary" 2>>"$messages" &
    app=$!
    planner=$(window "$planner_title")
    splash_over end
    xdotool windowfocus --sync "$planner" 2>/dev/null || true
}

# Starts the program on date $1 where its day cannot be kept, and changes the
# day before and after the failure is told: one message ("Sorry, I can't keep
# the day of $1 in the diary"), however many changes, and a quit that still
# ends the program.
keeping_fails_once() {
    start_at "$1 12:00:00"
    pick 0 1
    pick 2 1
    # The keep waits a few seconds after the last change.
    wait_until 20 grep -qF "message: Sorry, I can't keep the day of $1 in the diary" \
        "$messages" || fail "no message for $1; got: $(cat "$messages")"
    answer_message
    wait_until 10 gone Plendrix || fail "the message box stays"
    pick 4 1
    quit_with_ctrl_q "$planner"
    [ "$(grep -c 'message: Sorry' "$messages")" -eq 1 ] \
        || fail "expected one message: $(cat "$messages")"
}
