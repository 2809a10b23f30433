#!/usr/bin/env bash
# The scripts' window look-ups while other windows come and go by the
# hundred: a small X client keeps opening and closing windows (as menus,
# message boxes and a window manager's frames do, only far faster) beside one
# window that stays. A plain `xdotool search` dies on many of its runs then
# (BadWindow: a window closed while it was being asked about); the shared
# look-ups must still find the window that stays every time and never take a
# window as gone that is there, nor one as there that is not.
#
# Usage: x11_vanishing_windows.sh <plendrix binary> <build dir>
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"

# Opens a window titled "Steady window" and keeps it; opens and closes small
# titled windows until stopped, twenty alive at a time. Written against Xlib
# itself, so it needs nothing beyond the system's Python.
churn() {
    /usr/bin/python3 - <<'EOF'
import ctypes
import sys
import time

x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 \
    + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
x.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

display = x.XOpenDisplay(None)
if not display:
    sys.exit("no X display")
root = x.XDefaultRootWindow(display)


def window(title, left, top):
    made = x.XCreateSimpleWindow(display, root, left, top, 40, 30, 0, 0, 0)
    x.XStoreName(display, made, title)
    x.XMapWindow(display, made)
    return made


window(b"Steady window", 600, 500)
x.XSync(display, 0)
print("ready", flush=True)
alive = []
made = 0
while True:
    alive.append(window(b"Passing window", made % 500, made % 400))
    if len(alive) > 20:
        x.XDestroyWindow(display, alive.pop(0))
    x.XSync(display, 0)
    made += 1
    time.sleep(0.01)
EOF
}

coproc churner { churn 2>/dev/null; }
churner_pid=$churner_PID
trap 'kill "$churner_pid" 2>/dev/null || true; cleanup' EXIT
read -r -t 30 ready <&"${churner[0]}" || fail "the window maker did not start"
[ "$ready" = ready ] || fail "the window maker said \"$ready\""
# Reading no more from it: its output would only fill the pipe.
exec {churner[0]}<&-

step="a plain search"
# Shown, not checked: how often a search dies depends on the machine.
died=0
for _ in $(seq 10); do
    xdotool search --onlyvisible --name '^Steady window$' >/dev/null 2>"$work/search.err" || true
    grep -q '^X Error of failed request' "$work/search.err" && died=$((died + 1))
done
echo "a plain xdotool search died on $died of 10 runs"

step="the window that stays"
steady=$(window "Steady window")
[ -n "$steady" ] || fail "no id for the steady window"
for _ in 1 2 3 4 5; do
    found=$(window "Steady window")
    [ "$found" = "$steady" ] || fail "found $found instead of $steady"
    gone "Steady window" && fail "the steady window was taken as gone"
done

step="a window that is not there"
for _ in 1 2 3 4 5; do
    gone "Never shown" || fail "a window that never showed was taken as there"
    window_if_shown "Never shown" >/dev/null && fail "window_if_shown found a window that never showed"
done

step="a title with the characters of a pattern"
gone "Steady.window" || fail "a dot in a title matched any character"
gone "Steady window|Never" || fail "a bar in a title matched either side"

step="the passing windows"
# Any of them will do, but the one given must have been there.
passing=$(window "Passing window")
[[ $passing =~ ^[0-9]+$ ]] || fail "no id for a passing window: $passing"

echo "PASS: window look-ups held while windows came and went"
