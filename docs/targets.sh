#!/usr/bin/env bash
# Rebuilds docs/targets.png from the real Targets window in a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja >/dev/null
cmake --build "$build_dir" --target plendrix_targets_shot
QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 xvfb-run -a -s "-screen 0 1024x768x24" \
    "$build_dir/bin/plendrix_targets_shot" docs/targets.png
echo "wrote docs/targets.png"
