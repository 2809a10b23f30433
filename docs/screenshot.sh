#!/usr/bin/env bash
# Rebuilds docs/screenshot.png from the real window in a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja >/dev/null
cmake --build "$build_dir" --target plendrix_screenshot
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
    "$build_dir/bin/plendrix_screenshot" docs/screenshot.png
echo "wrote docs/screenshot.png"
