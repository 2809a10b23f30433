#!/usr/bin/env bash
# Prints the start-up figures of bench_startup measured in a real X server.
# Usage: bench/run_startup.sh [build dir]   (default: build)
set -euo pipefail

build_dir=${1:-build}
bench=$(readlink -f "$build_dir/bin/bench_startup")
[ -x "$bench" ] || { echo "build bench_startup first: ninja -C $build_dir bench_startup" >&2; exit 1; }

xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" -minimumtotal 500 2>/dev/null \
    | awk '/^RESULT/ { name = substr($0, 10) } /per iteration/ { printf "%-60s %s %s\n", name, $1, $2 }'
