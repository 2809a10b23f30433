#!/usr/bin/env bash
# One running Plendrix per data folder, with the real program under a window
# manager (openbox). A second start on the folder of a running one brings the
# running one's planner to the front and ends, status 0, writing nothing; a
# start on another folder is a Plendrix of its own. A lock left by a killed
# Plendrix is taken over. A running one that cannot answer (stopped) gets a
# "Sorry, " from the second start, which ends with status 3. Every file of the
# folder is compared byte for byte around each second start.
#
# Run as root, it also makes a second user of its own, who tries to reach,
# flood and squat the channel between the starts: 2,000 connections and a
# flood of bytes leave the running Plendrix's memory and open files as they
# were, and the user's own second start still brings the planner to the
# front; a name taken before the user's start neither stops nor fools it.
#
# Usage: x11_instance.sh <plendrix binary> <build dir>
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"

export HOME=$work/home XDG_DATA_HOME=$work/data
mkdir -p "$HOME"
# The flood below frees many small objects; a sanitizer's quarantine would
# keep them all, which is not the program growing.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8"
data=$XDG_DATA_HOME/org.plendrix.Plendrix
lock=$data/PlendrixLock

others=()
attacker=
attacks=()
door=
instance_cleanup() {
    for pid in "${others[@]}"; do
        kill -CONT "$pid" 2>/dev/null || true
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${attacks[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ -n "$attacker" ]; then
        userdel "$attacker" || echo "the user $attacker stays: userdel failed" >&2
        groupdel "$attacker" 2>/dev/null || true
    fi
    [ -z "$door" ] || rm -rf "$door"
    cleanup
}
trap instance_cleanup EXIT
start_openbox

# The second user, made for this run and removed at its end. Only root can
# make one; others run the rest of the script.
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP (another user): only root can make a second user, and this runs as $(id -un)"
elif ! command -v useradd >/dev/null; then
    echo "SKIP (another user): there is no useradd (Debian's passwd package) to make one"
else
    attacker=plxother$$
    ! id "$attacker" >/dev/null 2>&1 || fail "a user $attacker is there already"
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
        --user-group "$attacker" || fail "useradd could not make $attacker"
    # A folder open to all, as /tmp is.
    door=$(mktemp -d)
    chmod 1777 "$door"
fi

# What the other user does: `$1` names the attack (below) and the log it
# writes to, which only this script reads; the rest goes to the attack. It
# becomes the attack, so it runs in a subshell: ( ) or &, the latter's $!
# the attack's own process, ended with the script.
as_other() {
    local name=$1
    shift
    cd / && exec setpriv --reuid="$attacker" --regid="$attacker" --clear-groups \
        /usr/bin/python3 -c "$attack" "$name" "$@" >"$work/$name.log" 2>&1
}
attack='
import errno, os, resource, socket, sys, time
def unix():
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.settimeout(5)
    return s
def say(*words):
    print(*words, flush=True)
mode, target = sys.argv[1], sys.argv[2]
if mode == "squat":
    # Listens on the name first and answers every request as a holder does.
    s = unix()
    s.settimeout(None)
    if target.startswith("@"):
        s.bind("\0" + target[1:])
    else:
        s.bind(target)
    s.listen(64)
    say("listening")
    while True:
        c, _ = s.accept()
        c.settimeout(5)
        try:
            say("asked", c.recv(64))
            c.sendall(b"done\n")
        except OSError:
            pass
        c.close()
elif mode == "enter":
    for step in ("connect", "bind"):
        try:
            getattr(unix(), step)(target)
            say(step, "done")
        except OSError as e:
            say(step, errno.errorcode.get(e.errno, e.errno))
elif mode == "flood":
    # Bytes without a newline, over one connection after another.
    end = time.monotonic() + float(sys.argv[3])
    chunk = b"f" * 65536
    connections = sent = 0
    while time.monotonic() < end:
        s = unix()
        try:
            s.connect(target)
            connections += 1
            while time.monotonic() < end:
                sent += s.send(chunk)
        except OSError:
            pass
        s.close()
    say("flooded", connections, sent)
elif mode == "hold":
    # Connections that each send one byte and stay open.
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    held = []
    for _ in range(int(sys.argv[3])):
        try:
            s = unix()
            held.append(s)
            s.connect(target)
            s.send(b"f")
        except OSError:
            pass
    say("held", len(held))
    time.sleep(600)
'
# The socket a start on $1 looks for, and the name in the abstract space
# that a start used to ask on.
socket_of() {
    local hash
    hash=$(printf %s "$(readlink -m "$1")" | sha256sum | cut -c1-32)
    echo "$XDG_RUNTIME_DIR/plendrix-$hash"
}
# What process $1 holds: its resident memory in kB, and its open files.
memory_of() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
files_of() { find "/proc/$1/fd" -mindepth 1 -maxdepth 1 | wc -l; }
files_at_most() { [ "$(files_of "$1")" -le "$2" ]; }
said() { grep -q "$2" "$work/$1.log"; }

if [ -n "$attacker" ]; then
    step="another user takes the name first"
    as_other squat "@$(basename "$(socket_of "$data")")" &
    attacks+=($!)
    wait_until 30 said squat listening || fail "the squatter did not listen: $(cat "$work/squat.log")"
fi

# The planner of process $1 (several Plendrix share the title).
planner_of() {
    x11_retry xdotool search --all --onlyvisible --pid "$1" --name "^$planner_title\$" |
        head -n 1 | grep .
}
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


step="first start"
start_program --splash wait
first=$app
first_planner=$planner
others+=("$first")
app=
wait_until 10 lock_names "$first" || fail "no lock naming the running Plendrix: $(cat "$lock")"

step="another data folder"
start_program --env XDG_DATA_HOME="$work/other" --splash none
other=$app
others+=("$other")
wait_until 15 planner_of "$other" || fail "a Plendrix on another data folder did not start"
other_planner=$(planner_of "$other")
wait_until 10 gone "About Plendrix" || fail "the splash did not hide"
xdotool windowactivate --sync "$other_planner" 2>/dev/null || true
wait_until 10 active_is "$other_planner" || fail "the other Plendrix did not come to the front"

if [ -n "$attacker" ]; then
    step="another user at the channel"
    server=$(socket_of "$data")
    [ -S "$server" ] || fail "no socket at $server"
    (as_other enter "$server")
    if ! said enter 'connect EACCES' || ! said enter 'bind EACCES'; then
        fail "the other user reached the runtime folder: $(cat "$work/enter.log")"
    fi
    # Let in as if the folder were open to all: the program itself must
    # turn the other user away.
    ln "$server" "$door/channel"
    chmod 777 "$door/channel"
    files_before=$(files_of "$first")
    memory_before=$(memory_of "$first")
    (as_other flood "$door/channel" 5)
    said flood '^flooded [1-9]' || fail "the flood did not connect: $(cat "$work/flood.log")"
    as_other hold "$door/channel" 2000 &
    attacks+=($!)
    wait_until 120 said hold '^held 2000$' || fail "the connections were not made: $(cat "$work/hold.log")"
    wait_until 30 files_at_most "$first" $((files_before + 4)) \
        || fail "the program holds $(files_of "$first") files, $files_before before"
    memory_after=$(memory_of "$first")
    [ "$memory_after" -le $((memory_before + 32768)) ] \
        || fail "the program grew from $memory_before kB to $memory_after kB"
    kill -0 "$first" || fail "the running Plendrix ended"
    echo "another user: $(cat "$work/flood.log"); the program held $files_before files and \
$memory_before kB before, $(files_of "$first") files and $memory_after kB after"
fi

step="second start on the same folder"
snapshot
start_program --messages "$work/second.err" --splash none
expect_exit 0
wait_until 15 active_is "$first_planner" \
    || fail "the running Plendrix did not come to the front ($(xdotool getactivewindow))"
kill -0 "$first" || fail "the running Plendrix ended"
kill -0 "$other" || fail "the Plendrix on another folder ended"
grep -q '^message: ' "$work/second.err" && fail "the second start said: $(cat "$work/second.err")"
unchanged
if [ -n "$attacker" ]; then
    ! grep -q '^asked' "$work/squat.log" || fail "a start asked the squatter: $(cat "$work/squat.log")"
    # The rest runs after the other user has gone.
    for pid in "${attacks[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    attacks=()
fi

step="quit the other"
app=$other
quit_with_ctrl_q "$other_planner"

if [ -n "$attacker" ]; then
    # With no runtime folder named, Qt falls back on one in the temporary
    # folder, which the other user has made first: the program starts, and a
    # later start says at once that it is running.
    step="another user takes the fallback runtime folder"
    mkdir -m 1777 "$door/tmp"
    (cd / && setpriv --reuid="$attacker" --regid="$attacker" --clear-groups \
        mkdir -m 700 "$door/tmp/runtime-$(id -un)") || fail "the other user could not take it"
    start_program --env TMPDIR="$door/tmp" --env XDG_DATA_HOME="$work/squatted" --splash none \
        -- env -u XDG_RUNTIME_DIR
    squatted=$app
    others+=("$squatted")
    wait_until 15 planner_of "$squatted" || fail "no planner with the fallback taken"
    squatted_planner=$(planner_of "$squatted")
    wait_until 10 gone "About Plendrix" || fail "the splash did not hide"
    data_before=$data
    data=$work/squatted/org.plendrix.Plendrix
    snapshot
    start_program --env TMPDIR="$door/tmp" --env XDG_DATA_HOME="$work/squatted" \
        --messages "$work/second.err" --splash none -- env -u XDG_RUNTIME_DIR
    wait_until 30 grep -q '^message: Sorry, Plendrix is already running' "$work/second.err" \
        || fail "no message; the second start said: $(cat "$work/second.err")"
    answer_message
    expect_exit 3
    unchanged
    [ -z "$(ls -A "$door/tmp/runtime-$(id -un)")" ] || fail "the program wrote in the other user's folder"
    app=$squatted
    quit_with_ctrl_q "$squatted_planner"
    data=$data_before
fi

step="running Plendrix that cannot answer"
kill -STOP "$first"
snapshot
start_program --messages "$work/second.err" --splash none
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
start_program --splash wait
# The killed planner's window may linger for a moment.
wait_until 15 planner_of "$app" || fail "no planner after a stale lock"
planner=$(planner_of "$app")
wait_until 10 lock_names "$app" || fail "the lock was not taken over: $(head -n 1 "$lock")"
quit_with_ctrl_q "$planner"
[ ! -e "$lock" ] || fail "the lock stays after quitting"

echo "one Plendrix per data folder"
