#!/usr/bin/env bash
# Rebuilds docs/day-sheet.png: the PDF day sheet of the README's example day,
# rendered by poppler's pdftoppm.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja >/dev/null
cmake --build "$build_dir" --target plendrix_day_sheet
pdf=$(mktemp --suffix=.pdf)
trap 'rm -f "$pdf"' EXIT
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 "$build_dir/bin/plendrix_day_sheet" "$pdf"
pdftoppm -png -r 100 -singlefile "$pdf" docs/day-sheet
echo "wrote docs/day-sheet.png"
