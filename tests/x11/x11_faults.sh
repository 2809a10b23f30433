#!/usr/bin/env bash
# The real program against faults of its files and folders, one row of the
# table below per fault. Each case starts the program on a data folder of its
# own, does what the row says (start and quit, save the current list from the
# editor, or make the preferences need saving and quit), and then checks:
# the program neither crashed nor hung (every wait has a time limit), its exit
# status, every message box it showed (each text, which the program echoes
# to standard error with PLENDRIX_ECHO_MESSAGES set, must begin "Sorry, " and
# name the reason), and every file and link of the
# data folder byte for byte, except the one file a successful save replaced.
#
# Permission bits do not stop root, so as root the program runs as the
# unprivileged user nobody (setpriv), and the full-disk cases mount a small
# tmpfs; without root those cases are skipped, with a line saying so.
#
# Usage: x11_faults.sh <plendrix binary> <build dir>
# FAULT_CASES=<regular expression> runs only the cases whose names match.
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"

share=$(dirname "$binary")/../share/plendrix
shipped="Varnholt New Diet Revolution.dat"
# Message boxes carry the program's name as their title.
box_title="Plendrix"

#  name                     | what is done | exit | a message must contain (empty: no message)
cases=(
    "data folder read-only    | save list  | 0 | could not be saved: "
    "list file read-only      | save list  | 0 | could not be saved: "
    "disk full at list save   | save list  | 0 | could not be saved: "
    "disk full at prefs write | save prefs | 0 | can't seem to save the prefs file: "
    "data folder is a file    | start      | 1 | Sorry, "
    "prefs file is a folder   | start      | 0 | prefs file"
    "list of random bytes     | start      | 0 | "
    "FIFO as current list     | start      | 1 | Sorry, "
    "list of 50 MB            | start      | 0 | "
    "symbolic link as list    | save list  | 0 | "
)

# One client stays connected for the whole table, so the server never resets
# between two cases: a program started during a reset would find no server.
xprop -spy -root _NET_ACTIVE_WINDOW >/dev/null 2>&1 &

case_dir=
as_root=false
[ "$(id -u)" -eq 0 ] && as_root=true
run_as=()
mounts=()
if $as_root; then
    run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    chmod 755 "$work"
    # The unprivileged program's own runtime folder, rather than one it would
    # leave in /tmp.
    export XDG_RUNTIME_DIR=$work/runtime-65534
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    chown 65534:65534 "$XDG_RUNTIME_DIR"
    # The X server's key, readable by the unprivileged program.
    if [ -n "${XAUTHORITY:-}" ]; then
        cp "$XAUTHORITY" "$work/Xauthority"
        chmod 644 "$work/Xauthority"
        export XAUTHORITY=$work/Xauthority
    fi
fi
# The editor's controls are found by name, wherever they stand, on the
# accessibility bus of the user the program runs as.
accessibility_bus -- "${run_as[@]}"

# A failure shows what the program wrote to standard error in that case.
eval "$(declare -f fail | sed '1s/^fail/support_fail/')"
fail() {
    if [ -n "${case_dir:-}" ] && [ -s "$case_dir/stderr" ]; then
        echo "--- the program's standard error:" >&2
        tail -n 40 "$case_dir/stderr" >&2
    fi
    support_fail "$@"
}

fault_cleanup() {
    for point in "${mounts[@]}"; do
        umount "$point" 2>/dev/null || true
    done
    chmod -R u+rwx "$work" 2>/dev/null || true
    cleanup
}
trap fault_cleanup EXIT

# Every file, folder and link below $1 with what makes it what it is.
snapshot() {
    local root=$1 path
    find "$root" -mindepth 1 | LC_ALL=C sort | while IFS= read -r path; do
        printf '%s ' "${path#"$root"/}"
        if [ -L "$path" ]; then
            printf 'link to %s\n' "$(readlink "$path")"
        elif [ -d "$path" ]; then
            printf 'folder %s\n' "$(stat -c %a "$path")"
        elif [ -f "$path" ]; then
            printf 'file %s %s\n' "$(stat -c %a "$path")" "$(sha256sum <"$path" | cut -c1-64)"
        else
            stat -c %F "$path"
        fi
    done
}

boxes=0
box_hidden() {
    local ids status=0
    ids=$(shown "$box_title") || status=$?
    [ "$status" -le 1 ] && ! grep -qx "$1" <<<"$ids"
}

# Answers every message box until `$1` is true or the program has ended,
# for at most $2 seconds.
answer_boxes_until() {
    local until=$1 limit=$2 box
    local deadline=$((SECONDS + limit))
    while [ "$SECONDS" -lt "$deadline" ]; do
        if box=$(window_if_shown "$box_title"); then
            xdotool windowfocus --sync "$box" 2>/dev/null || true
            # Quitting with the editor's changes unsaved (after a failed save)
            # asks first; such changes are meant to go.
            if tail -n 1 "$case_dir/stderr" | grep -q '^question: '; then
                xdotool key alt+d 2>/dev/null || true
            else
                boxes=$((boxes + 1))
                xdotool key Return 2>/dev/null || true
            fi
            # Another box may follow at once under the same title: wait for
            # this one to go, pressing again if the key came before its focus.
            local tries
            for tries in 1 2 3; do
                wait_until 2 box_hidden "$box" && break
                xdotool windowfocus --sync "$box" 2>/dev/null || true
                xdotool key Return 2>/dev/null || true
            done
            box_hidden "$box" || fail "a message box stays"
            continue
        fi
        exited && return 0
        if $until; then
            sleep 0.3
            gone "$box_title" && return 0
            continue
        fi
        sleep 0.2
    done
    fail "no progress in $limit seconds: the program hangs"
}

# Start-up is over once the splash has come and gone over the main window;
# Escape on the splash ends it early. It may also go by itself at any moment:
# a key that comes too late does nothing on the planner, where a click would
# land on it.
splash_seen=false
started_up() {
    if window_if_shown "About Plendrix" >/dev/null; then
        splash_seen=true
        xdotool key Escape 2>/dev/null || true
        return 1
    fi
    $splash_seen && shown "$planner_title" >/dev/null
}
# A failed save leaves the editor open after its message.
save_over() { gone "Edit dish list" >/dev/null || [ "$boxes" -gt "$boxes_before_save" ]; }
never() { false; }

planner_window() {
    window_if_shown "$planner_title" || fail "no main window"
}

# Messages may come before the planner: they are answered as they come.
start_through_messages() {
    start_program --messages "$case_dir/stderr" --splash none --env HOME="$home" \
        --env XDG_DATA_HOME="$case_dir/data" -- "${run_as[@]}"
    splash_seen=false
    answer_boxes_until started_up 40
}

quit_program() {
    exited && return 0
    local planner
    planner=$(planner_window)
    xdotool windowfocus --sync "$planner" 2>/dev/null || true
    xdotool key ctrl+q 2>/dev/null || true
    answer_boxes_until never 20
}

save_list() {
    exited && fail "the program ended before the list could be saved"
    local planner editor
    planner=$(planner_window)
    dishes_menu e # Edit dish list
    editor=$(window "Edit dish list")
    xdotool windowfocus --sync "$editor"
    choose "Edit dish list" "Meal to edit" Breakfast
    add_dish "Edit dish list" "Fault soup" 4.5 12
    boxes_before_save=$boxes
    click_named "Edit dish list" OK
    answer_boxes_until save_over 20
}

# Pointer movement over the main window is what marks the preferences; the
# quit that follows comes after it.
touch_prefs() {
    local planner
    planner=$(planner_window)
    xdotool mousemove --window "$planner" 150 150
    xdotool mousemove --window "$planner" 160 170
}

standard_folder() {
    mkdir -p "$data"
    cp "$share/$shipped" "$share/Penwarden Vegetarian.dat" "$data/"
    printf '20,80\n20,50\n%s\n' "${1:-$shipped}" >"$data/PlendrixPrefs"
}

# A data folder on a tmpfs with no free byte left.
full_folder() {
    mkdir -p "$data"
    mount -t tmpfs -o size=256k,mode=755,uid=65534,gid=65534 plendrix-full "$data"
    mounts+=("$data")
    standard_folder
    dd if=/dev/zero of="$data/filler" bs=4096 2>/dev/null || true
}

# Lays out the case's data folder; `changed` names the one file a
# successful save may replace, relative to $case_dir/data.
arrange() {
    changed=
    case $1 in
    "data folder read-only")
        standard_folder
        read_only=("$data")
        ;;
    "list file read-only")
        standard_folder
        read_only=("$data/$shipped")
        ;;
    "disk full at list save" | "disk full at prefs write") full_folder ;;
    "data folder is a file")
        mkdir -p "$case_dir/data"
        printf 'not a folder\n' >"$data"
        ;;
    "prefs file is a folder")
        standard_folder
        rm "$data/PlendrixPrefs"
        mkdir "$data/PlendrixPrefs"
        ;;
    "list of random bytes")
        standard_folder Random.dat
        LC_ALL=C awk 'BEGIN { srand(13); for (i = 0; i < 65536; i++) printf "%c", int(rand() * 256) }' \
            >"$data/Random.dat"
        ;;
    "list of 50 MB")
        # One dish line carries 50 MB after its amounts: the reader holds a
        # line at a time, so this is the worst a file of this size can do.
        standard_folder Huge.dat
        {
            printf 'Breakfast\nEggs\t2.5\t13'
            head -c $((50 * 1024 * 1024)) /dev/zero | tr '\0' x
            printf '\nSnack1\nLunch\nSnack2\nSupper\nSide dish\nend\nHuge.dat\n'
        } >"$data/Huge.dat"
        ;;
    "FIFO as current list")
        standard_folder Pipe.dat
        mkfifo "$data/Pipe.dat"
        ;;
    "symbolic link as list")
        standard_folder Linked.dat
        mkdir -p "$case_dir/data/elsewhere"
        cp "$share/$shipped" "$case_dir/data/elsewhere/Linked.dat"
        ln -s ../elsewhere/Linked.dat "$data/Linked.dat"
        changed=elsewhere/Linked.dat
        ;;
    *) fail "no arrangement for \"$1\"" ;;
    esac
}

trim() {
    local text=$1
    text=${text#"${text%%[![:space:]]*}"}
    printf '%s' "${text%"${text##*[![:space:]]}"}"
}

passed=()
skipped=()
number=0
for row in "${cases[@]}"; do
    IFS='|' read -r name action status expected <<<"$row"
    name=$(trim "$name")
    action=$(trim "$action")
    status=$(trim "$status")
    expected=$(trim "$expected")
    step=$name
    number=$((number + 1))

    [[ $name =~ ${FAULT_CASES:-.} ]] || continue
    if [[ $name == "disk full"* ]] && ! $as_root; then
        echo "SKIP ($name): a full disk needs a tmpfs, and only root can mount one"
        skipped+=("$name")
        continue
    fi

    case_dir=$work/case$number
    home=$case_dir/home
    data=$case_dir/data/org.plendrix.Plendrix
    mkdir -p "$home"
    read_only=()
    arrange "$name"
    $as_root && chown -R -h 65534:65534 "$case_dir"
    for path in "${read_only[@]}"; do
        chmod a-w "$path"
    done
    before=$(snapshot "$case_dir/data")
    boxes=0
    case_started=$SECONDS

    start_through_messages
    case $action in
    "save list") save_list ;;
    "save prefs") touch_prefs ;;
    start) ;;
    *) fail "no action \"$action\"" ;;
    esac
    quit_program
    expect_exit "$status"

    # What the boxes said, as the program echoes it.
    messages=()
    mapfile -t messages < <(sed -n 's/^message: //p' "$case_dir/stderr")
    [ "${#messages[@]}" -eq "$boxes" ] \
        || fail "${#messages[@]} messages, but $boxes message boxes: ${messages[*]:-}"
    for text in "${messages[@]}"; do
        [[ $text == "Sorry, "* ]] || fail "a message that does not begin \"Sorry, \": $text"
        [[ $text =~ :\ .*[^[:space:]] || $text =~ (exist|location|folder) ]] \
            || fail "a message without its reason: $text"
    done
    if [ -z "$expected" ]; then
        [ ${#messages[@]} -eq 0 ] || fail "unexpected message: ${messages[*]}"
    else
        printf '%s\n' "${messages[@]}" | grep -qF -- "$expected" \
            || fail "no message with \"$expected\"; shown: ${messages[*]:-none}"
    fi

    after=$(snapshot "$case_dir/data")
    if [ -n "$changed" ]; then
        grep -qx "$(printf 'Fault soup\t4.5\t12')" "$case_dir/data/$changed" \
            || fail "the save did not reach $changed"
        before=$(grep -v "^$changed file" <<<"$before")
        after=$(grep -v "^$changed file" <<<"$after")
    fi
    [ "$before" = "$after" ] || fail "files changed:
$(diff <(echo "$before") <(echo "$after") || true)"

    passed+=("$name")
    echo "ok: $name ($((SECONDS - case_started)) s)${messages[*]:+: ${messages[*]}}"
done

echo "PASS: ${#passed[@]} cases${skipped:+, skipped: ${skipped[*]}}"
