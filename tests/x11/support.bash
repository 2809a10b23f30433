# Shared by the scripts that drive the real program in a real X server. A
# script sources it first thing: it takes in the script's arguments
# (arguments.bash) and re-runs the script with an X server and a session bus
# of its own when none is up yet.

# shellcheck source=arguments.bash
source "$(dirname "${BASH_SOURCE[0]}")/arguments.bash"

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
    # And a session bus of the script's own, so that the accessibility bus it
    # may start (accessibility_bus) is never one a desktop or another test run
    # shares.
    session=(dbus-run-session --)
    [ -z "${PLENDRIX_DBUS_SESSION:-}" ] || session=()
    DISPLAY=:$(head -n 1 "$x11_dir/display") PLENDRIX_X11_SERVER=1 PLENDRIX_DBUS_SESSION=1 \
        env -u XAUTHORITY -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
        "${session[@]}" bash "$0" "$@" || x11_status=$?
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
bus=
cleanup() {
    if [ -n "$app" ] && kill -0 "$app" 2>/dev/null; then
        kill "$app" 2>/dev/null || true
    fi
    local pid
    for pid in $wm $bus $session_bus; do
        kill "$pid" 2>/dev/null || true
    done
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

# Starts the accessibility bus for the rest of the script, `bus` its
# process: every program started after it (start_program) can be asked
# about its windows there (tree). The launcher announces the bus on the
# session bus and on the X root window; the registry is started by the bus
# itself on first use.
#   -- COMMAND...  the bus of the user a program run through COMMAND
#                  (setpriv ... --) runs as. A bus answers no other user,
#                  so that user gets a session bus of its own to find it on,
#                  and tree asks as that user; $work must be open to it.
bus_user=()
session_bus=
tree_script=$here/atspi_tree.py
# shellcheck disable=SC2120 # most scripts want their own user's bus
accessibility_bus() {
    step="accessibility bus"
    if [ "${1:-}" = -- ] && [ $# -gt 1 ]; then
        shift
        bus_user=("$@")
        # The user may not reach into the checkout.
        tree_script=$work/atspi_tree.py
        install -m 644 "$here/atspi_tree.py" "$tree_script"
        "${bus_user[@]}" dbus-daemon --session --nofork --print-address=3 \
            3>"$work/session-bus" 2>"$work/session-bus.log" &
        session_bus=$!
        wait_until 30 test -s "$work/session-bus" \
            || fail "no session bus for ${bus_user[*]}: $(cat "$work/session-bus.log")"
        DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/session-bus")
        export DBUS_SESSION_BUS_ADDRESS
    fi
    "${bus_user[@]}" /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
    bus=$!
    wait_until 30 bus_up || fail "the accessibility bus did not come up: $(cat "$work/bus.log")"
}
# The launcher names the bus on the root window before it takes its name on
# the session bus; a program that asks in between would have the session bus
# start a second launcher.
bus_up() {
    xprop -root AT_SPI_BUS | grep -q unix \
        && "${bus_user[@]}" dbus-send --session --print-reply --dest=org.freedesktop.DBus \
            /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus \
        | grep -q 'boolean true'
}

# The program's windows as a screen reader sees them (atspi_tree.py). pyatspi
# is a package of the system's Python, whatever python3 is first on the path.
tree() { "${bus_user[@]}" /usr/bin/python3 "$tree_script" "$@"; }

# Clicks the control named $2 in the window titled $1 (a shell pattern),
# found on the accessibility bus wherever the window and the control stand.
click_named() {
    local x y
    read -r x y < <(tree where "$1" "$2" 2>"$work/where.err") \
        || fail "no control \"$2\" in \"$1\": $(cat "$work/where.err")"
    xdotool mousemove "$x" "$y" click 1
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

# The planner's window as the accessibility bus names it, whatever date its
# title adds, and its meal popups by meal (0 for breakfast).
planner_name="$planner_title*"
meal_popups=(Breakfast "Snack 1" Lunch "Snack 2" Dinner "Side dish")

# True while one of the program's popups, such as a drop-down list or menu, is
# shown: a window of its own that the window manager leaves alone. Its window
# type says nothing: Qt marks a menu shown again as a normal window.
menu_shown() {
    local id
    for id in $(x11_retry xdotool search --onlyvisible --pid "$app"); do
        [[ $(x11_retry xwininfo -id "$id" 2>/dev/null) == *"Override Redirect State: yes"* ]] \
            && return 0
    done
    return 1
}
menu_closed() { ! menu_shown; }

# Opens popup $2 of window $1 (names as in click_named) and waits until its
# list shows, clicking again when a click went by unseen; then the keys go to
# the list.
open_popup() {
    local tries
    for tries in 1 2 3; do
        click_named "$1" "$2"
        wait_until 10 menu_shown && return
    done
    fail "the popup \"$2\" does not open"
}

# Closes the open popup with keys $@ and waits until it has gone.
close_popup_with() {
    xdotool key "$@"
    wait_until 10 menu_closed || fail "a popup stays open"
}

# The day as Copy Day puts it on the clipboard. The clipboard is emptied
# first, so that a copy still on its way is waited for rather than an older
# one read.
clipboard_has_day() { xclip -o -selection clipboard 2>/dev/null | grep -q '^Total '; }
copied_day() {
    printf 'nothing copied yet' | xclip -i -selection clipboard >/dev/null 2>&1
    xdotool windowfocus --sync "$planner" 2>/dev/null || true
    press_and_release ctrl+shift+c
    wait_until 30 clipboard_has_day || fail "Copy Day put no day on the clipboard"
    xclip -o -selection clipboard
}

# Chooses an item of the planner's Dishes menu by its mnemonic letter $1 (e:
# Edit dish list, d: Duplicate list, n: New dish list). The menu is pressed
# open again until it shows; the letter then goes to it.
dishes_menu() {
    # A tooltip is a popup too: the pointer goes where none can come.
    xdotool mousemove 0 0
    for _ in 1 2 3 4 5; do
        xdotool windowfocus --sync "$planner" 2>/dev/null || true
        press_and_release alt+d
        wait_until 10 menu_shown && break
    done
    menu_shown || fail "the Dishes menu does not open"
    press_and_release "$1"
    wait_until 30 menu_closed || fail "the Dishes menu stays"
}

# Chooses a row of popup $2 of window $1 by typing the start of its text $3.
choose() {
    open_popup "$1" "$2"
    xdotool type --delay 40 "$3"
    close_popup_with Return
}

# Adds a dish to the meal page shown in editor $1 (its title): name,
# carbohydrate and protein, each cell reached by Tab, the last one left with
# Return. The button opens the new dish's cell as it handles the click, and
# the keys come after the click, so they find the cell open.
add_dish() {
    click_named "$1" "Add dish"
    xdotool type --delay 20 "$2"
    xdotool key Tab
    xdotool type "$3"
    xdotool key Tab
    xdotool type "$4"
    xdotool key Return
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

# File > Keep Day As... in the planner ($planner): date $1 typed over the one
# proposed, which is selected, or without $1 the proposed one (the next day)
# taken as it is.
keep_day_as() {
    xdotool windowfocus --sync "$planner" 2>/dev/null || true
    press_and_release ctrl+shift+k
    local dialog
    dialog=$(window "Keep Day As")
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    [ -z "${1:-}" ] || xdotool type --delay 40 "$1"
    press_and_release Return
    wait_until 20 gone "Keep Day As" || fail "the Keep Day As window stays"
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

# Waits for a message holding text $1, then answers its box.
expect_message() {
    wait_until 30 grep -qF "message: Sorry, $1" "$messages" \
        || fail "no message \"Sorry, $1\"; got: $(cat "$messages")"
    wait_until 30 shown Plendrix || fail "no message box"
    answer_message
    wait_until 15 gone Plendrix || fail "the message box stays"
}

# Brings window $1 to the front and gives it the keyboard. A window manager
# just up may not yet take activation requests, and one that is busy may not
# answer in time: it is asked again. Without one, the window is focused.
activate() {
    if [ -z "$wm" ]; then
        xdotool windowfocus --sync "$1" 2>"$work/activate.err" \
            || fail "window $1 does not take the focus: $(cat "$work/activate.err")"
        return
    fi
    local tries
    for tries in 1 2 3; do
        xdotool windowactivate --sync "$1" 2>"$work/activate.err" && return
        wait_until 5 active_is "$1" && return
    done
    fail "window $1 is not activated: $(cat "$work/activate.err")"
}

# Gives window $1 the keyboard focus and waits until the program has taken
# it in (the accessibility bus is up): a shortcut typed in the same batch of
# events as the focus change can meet no active window.
focus() {
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    tree wait-active "$(xdotool getwindowname "$1")" 2>"$work/active.err" \
        || fail "$(cat "$work/active.err")"
}

# True while window $1 has the keyboard.
# Sets `left`, `top`, `width` and `height` to the content area of window $1 as
# the X server places it, `frame` and `frame_top` to its frame and the top of it.
measure() {
    local info
    info=$(xwininfo -id "$1" 2>&1) || fail "window $1 is gone: $info"
    left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    width=$(awk '/Width:/ {print $2}' <<<"$info")
    height=$(awk '/Height:/ {print $2}' <<<"$info")
    # The window manager's frame is the client's outermost ancestor below the
    # root window; `frame` is left naming it.
    local parent root
    root=$(xwininfo -root | awk '/Window id:/ {print $4}')
    frame=$1
    while parent=$(xwininfo -tree -id "$frame" | awk '/Parent window id:/ {print $4}') \
        && [ -n "$parent" ] && [ "$parent" != "$root" ]; do
        frame=$parent
    done
    frame_top=$(xwininfo -id "$frame" | awk '/Absolute upper-left Y:/ {print $4}')
}

active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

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

# Chooses a dish in the planner ($planner): meal popup $1 (0 for breakfast),
# the dish $2 rows down from where the popup stands.
pick() {
    xdotool windowfocus --sync "$planner" 2>/dev/null || true
    open_popup "$planner_name" "${meal_popups[$1]}"
    local keys=() k
    for ((k = 0; k < $2; k++)); do keys+=(Down); done
    close_popup_with "${keys[@]}" Return
}

# Starts the program ($binary) and, unless told otherwise, waits for the
# planner with the start-up splash gone; sets `app` and `planner`. Options:
#   --at TIME        its clock at TIME ("2026-12-12 20:00:00"), running on
#                    from there (timers keep their own clock)
#   --messages FILE  its messages echoed to FILE, emptied first
#   --output FILE    all it prints, to FILE
#   --env NAME=VALUE in its environment (again for more)
#   --splash HOW     end (default): a key ends the splash early; wait: it
#                    goes by itself; keep: left as it is; none: no wait for
#                    the planner either, for starts that end or ask first
#   --focus          the planner given the keyboard focus
# With the accessibility bus up (accessibility_bus) the program is told to
# answer on it.
#   -- COMMAND...    the program run through COMMAND (setpriv ... --)
# The clock comes from libfaketime, preloaded: a sanitizer build's runtime
# must be told that it may come after it in the list of libraries.
faketime_library=/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1
start_program() {
    local environment=() prefix=() splash=end focus=false messages_file= output=
    [ -z "$bus" ] || environment+=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
    while [ $# -gt 0 ]; do
        case $1 in
        --at)
            clock_at_start=$(date -d "$2" +%s)
            [ -f "$faketime_library" ] \
                || faketime_library=$(dpkg -L libfaketime | grep -m1 '/libfaketimeMT.so.1$')
            environment+=("LD_PRELOAD=$faketime_library" "FAKETIME=@$2"
                FAKETIME_DONT_FAKE_MONOTONIC=1
                "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
            shift 2
            ;;
        --messages) messages_file=$2 environment+=(PLENDRIX_ECHO_MESSAGES=1) && shift 2 ;;
        --output) output=$2 && shift 2 ;;
        --env) environment+=("$2") && shift 2 ;;
        --) shift && prefix=("$@") && break ;;
        --splash) splash=$2 && shift 2 ;;
        --focus) focus=true && shift ;;
        *) fail "start_program: unknown option $1" ;;
        esac
    done
    if [ -n "$messages_file" ]; then
        : >"$messages_file"
        env "${environment[@]}" "${prefix[@]}" "$binary" 2>>"$messages_file" &
    elif [ -n "$output" ]; then
        env "${environment[@]}" "${prefix[@]}" "$binary" >"$output" 2>&1 &
    else
        env "${environment[@]}" "${prefix[@]}" "$binary" &
    fi
    app=$!
    started=$EPOCHSECONDS
    [ "$splash" != none ] || return 0
    planner=$(window "$planner_title")
    case $splash in
    end) splash_over end ;;
    wait) splash_over ;;
    esac
    ! $focus || xdotool windowfocus --sync "$planner" 2>/dev/null || true
}

# True once the clock of the program started --at is past $1 ("2026-12-14
# 00:00:01"). Its clock started when it did, no later than `started`.
clock_past() { [ $((clock_at_start + EPOCHSECONDS - started)) -gt "$(date -d "$1" +%s)" ]; }

# Starts the program on date $1 where its day cannot be kept, and changes the
# day before and after the failure is told: one message ("Sorry, I can't keep
# the day of $1 in the diary"), however many changes, and a quit that still
# ends the program.
keeping_fails_once() {
    start_program --at "$1 12:00:00" --messages "$messages" --focus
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
