# What every script here is given, and where it stands. ctest runs each as
# `bash <script> <plendrix binary> <build dir>`; a script sources this first
# (support.bash does so for it) and has `script` (its own short name, for
# messages and the files it leaves in the build folder), `binary`,
# `build_dir`, `here` (this folder) and `source_dir` (the checkout's top).
# shellcheck disable=SC2034 # these are for the scripts that source it
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "Usage: $0 <plendrix binary> <build dir>" >&2
    exit 2
fi
script=$(basename "$0" .sh)
binary=$(readlink -f "$1")
build_dir=$(readlink -f "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
