#!/usr/bin/env bash
# Rebuilds docs/food-table.png from the food table window in a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja >/dev/null
cmake --build "$build_dir" --target plendrix_food_table
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
    "$build_dir/bin/plendrix_food_table" docs/food-table.png
echo "wrote docs/food-table.png"
