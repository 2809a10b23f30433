#!/usr/bin/env bash
# Starts the real program in a real X server with the preferences naming a
# current list that is no regular file (a FIFO, a link to /dev/zero) or is far
# larger than any list: each time a message comes up at once instead of a
# start-up that hangs or eats memory, the program ends, and the preferences
# and the file are left as they were.
#
# Usage: x11_unreadable_lists.sh <plendrix binary> <build dir>
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"

export HOME=$work XDG_DATA_HOME=$work/data
data=$XDG_DATA_HOME/org.plendrix.Plendrix
mkdir -p "$data"

for kind in fifo zero huge; do
    step="current list is $kind"
    list="$data/Odd.dat"
    rm -f "$list"
    case $kind in
    fifo) mkfifo "$list" ;;
    zero) ln -s /dev/zero "$list" ;;
    huge)
        printf 'Breakfast\nEggs\t1\t2\nSnack1\nLunch\nSnack2\nSupper\nSide dish\nend\nOdd.dat\n' >"$list"
        truncate -s 70M "$list"
        ;;
    esac
    printf '20,80\n20,50\nOdd.dat\n' >"$data/PlendrixPrefs"
    age_file "$data/PlendrixPrefs"
    start_program --splash none
    wait_until 15 shown Plendrix || fail "no message box"
    # A start that read /dev/zero would have grown far beyond this by now.
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$app/status")
    [ "$rss" -lt 400000 ] || fail "the program holds $rss kB"
    answer_message
    expect_exit 1
    still_aged "$data/PlendrixPrefs" || fail "the preferences were rewritten"
    case $kind in
    fifo) [ -p "$list" ] || fail "the FIFO was replaced" ;;
    zero) [ "$(readlink "$list")" = /dev/zero ] || fail "the link was replaced" ;;
    huge) [ "$(stat -c %s "$list")" = $((70 * 1024 * 1024)) ] || fail "the file was changed" ;;
    esac
done

echo "PASS: $binary"
