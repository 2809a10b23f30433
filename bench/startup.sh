#!/usr/bin/env bash
# Times Plendrix's start-up from outside, against an empty Qt window of the
# planner's size: both programs alternate in one X server, each run measured
# from exec to its first window mapped, with its peak resident memory. Plendrix
# starts on a data folder left by an earlier run, as a user's usually is.
#
# Usage: bench/startup.sh [build dir] [runs]   (defaults: build, 9)
# The build dir must hold plendrix, empty_window and startup_probe
# (`cmake --build build --target plendrix empty_window startup_probe`).
set -euo pipefail

build_dir=$(readlink -f "${1:-build}")
runs=${2:-9}
bin=$build_dir/bin
for program in plendrix empty_window startup_probe; do
    [ -x "$bin/$program" ] || { echo "build $program first (see $0)" >&2; exit 1; }
done

if [ -z "${PLENDRIX_BENCH_SERVER:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" \
        env PLENDRIX_BENCH_SERVER=1 bash "$0" "$build_dir" "$runs"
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
done >"$work/runs"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { awk -v p="$1" -v c="$2" '$1 == p { print $c }' "$work/runs" | median; }

plendrix_ms=$(column plendrix 2)
empty_ms=$(column empty 2)
plendrix_kb=$(column plendrix 3)
empty_kb=$(column empty 3)
plendrix_cpu=$(column plendrix 4)
empty_cpu=$(column empty 4)
awk -v pm="$plendrix_ms" -v em="$empty_ms" -v pk="$plendrix_kb" -v ek="$empty_kb" \
    -v pc="$plendrix_cpu" -v ec="$empty_cpu" -v n="$runs" 'BEGIN {
    printf "exec to first window mapped (wall clock, CPU), peak RSS: medians of %d alternating runs\n", n
    printf "%-14s %8.1f ms %8.1f ms CPU %8.1f MB\n", "empty window", em, ec, ek / 1024
    printf "%-14s %8.1f ms %8.1f ms CPU %8.1f MB\n", "plendrix", pm, pc, pk / 1024
    printf "time ratio %.2f (CPU %.2f), RSS difference %+.1f MB\n", pm / em, pc / ec, (pk - ek) / 1024
}'
