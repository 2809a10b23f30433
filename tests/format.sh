#!/usr/bin/env bash
# Fails when a C++ file of the project does not follow .clang-format, listing
# where. Usage: format.sh [clang-format]; `clang-format -i` on the named files
# mends them.
set -euo pipefail
clang_format=${1:-clang-format}
[ -n "$clang_format" ] && [[ "$clang_format" != *NOTFOUND ]] || {
    echo "clang-format is not installed" >&2
    exit 1
}
cd "$(dirname "$0")/.."
find src tests bench docs tools -name '*.cpp' -o -name '*.h' | sort |
    xargs "$clang_format" --dry-run --Werror
