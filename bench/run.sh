#!/usr/bin/env bash
# Builds the benchmarks and prints every figure: the model and painting
# benchmarks offscreen, the start-up timing in a real X server.
# Usage: bench/run.sh [build dir]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
cmake -S . -B "$build_dir" -G Ninja -DPLENDRIX_BENCHMARKS=ON >/dev/null
cmake --build "$build_dir" >/dev/null

for bench in bench_dishlist bench_meters_suggest; do
    QT_QPA_PLATFORM=offscreen "$build_dir/bin/$bench" 2>/dev/null \
        | awk '/^RESULT/ { name = $3 } /per iteration/ { printf "%-40s %s %s\n", name, $1, $2 }'
done
# Day plans print their own lines: processor time, and the speed-up over
# trying every combination.
"$build_dir/bin/bench_planranking"
# The food table's search per keystroke against a plain scan, and its reading.
"$build_dir/bin/bench_foodsearch"
# Opening the diary of ten years against reading its files' bytes alone.
"$build_dir/bin/bench_diary"
bench/run_startup.sh "$build_dir"
bench/startup.sh "$build_dir"
