#!/usr/bin/env bash
# Times Plendrix's start-up from outside, against two Qt windows of the
# planner's size, one empty and one showing text in the planner's faces (the
# floor any program that shows text stands on): the three alternate in one X
# server, each run measured
# from exec to its first window mapped, with its peak resident memory. Plendrix
# starts on a data folder left by an earlier run, as a user's usually is.
#
# Usage: bench/startup.sh [build dir] [runs] [earlier plendrix]
#   (defaults: build, 9). An earlier build's plendrix binary, when given, runs
#   alternating with the others, so that a change is measured before and
#   after in one run.
# The build dir must hold plendrix, empty_window, text_window and
# startup_probe (`cmake --build build --target plendrix empty_window
# text_window startup_probe`).
set -euo pipefail

build_dir=$(readlink -f "${1:-build}")
runs=${2:-9}
earlier=${3:-}
bin=$build_dir/bin
for program in plendrix empty_window text_window startup_probe; do
    [ -x "$bin/$program" ] || { echo "build $program first (see $0)" >&2; exit 1; }
done

if [ -z "${PLENDRIX_BENCH_SERVER:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" \
        env PLENDRIX_BENCH_SERVER=1 bash "$0" "$build_dir" "$runs" ${3:+"$(readlink -f "$3")"}
fi
export QT_QPA_PLATFORM=xcb

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Long enough for the first frames and the splash to be drawn, so the peak
# memory counts them.
settle_ms=1000

# The first run installs the shipped lists and writes the preferences.
"$bin/startup_probe" "$settle_ms" "$bin/plendrix" >/dev/null

for ((i = 0; i < runs; i++)); do
    echo "plendrix $("$bin/startup_probe" "$settle_ms" "$bin/plendrix")"
    echo "empty $("$bin/startup_probe" "$settle_ms" "$bin/empty_window")"
    echo "text $("$bin/startup_probe" "$settle_ms" "$bin/text_window")"
    if [ -n "$earlier" ]; then
        echo "earlier $("$bin/startup_probe" "$settle_ms" "$earlier")"
    fi
done >"$work/runs"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { awk -v p="$1" -v c="$2" '$1 == p { print $c }' "$work/runs" | median; }

# One line a program: its medians, and its ratio and difference against each
# yardstick.
report() {
    local name=$1 label=$2
    awk -v label="$label" -v pm="$(column "$name" 2)" -v pk="$(column "$name" 3)" -v pc="$(column "$name" 4)" \
        -v em="$(column empty 2)" -v ek="$(column empty 3)" -v ec="$(column empty 4)" \
        -v tm="$(column text 2)" -v tk="$(column text 3)" -v tc="$(column text 4)" 'BEGIN {
        printf "%-16s %8.1f ms %8.1f ms CPU %8.1f MB", label, pm, pc, pk / 1024
        if (label !~ /window/)
            printf "   against the text window: time %.2fx (CPU %.2fx), RSS %+.1f MB; the empty one: %.2fx, %+.1f MB",
                pm / tm, pc / tc, (pk - tk) / 1024, pm / em, (pk - ek) / 1024
        printf "\n"
    }'
}
echo "exec to first window mapped (wall clock, CPU), peak RSS: medians of $runs alternating runs"
report empty "empty window"
report text "text window"
report plendrix "plendrix"
[ -z "$earlier" ] || report earlier "earlier plendrix"
