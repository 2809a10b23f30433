#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./build.sh run    install what is missing, build, start Plendrix
#   ./build.sh test   install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")"

build_dir=${BUILD_DIR:-build}
packages=(build-essential cmake ninja-build qt6-base-dev libgl-dev)
# The tests drive the real program in a virtual X server and check the Debian
# package and its metadata with Debian's own tools.
test_packages=(xvfb xauth xdotool x11-utils
               libxcb1-dev dpkg-dev file lintian desktop-file-utils appstream man-db
               poppler-utils xclip openbox clang-format)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# Builds the given targets, or everything, with the configure options in
# cmake_options.
cmake_options=()
build() {
    cmake -S . -B "$build_dir" -G Ninja "${cmake_options[@]}" >/dev/null
    cmake --build "$build_dir" -j "$(nproc)" "$@"
}

case "${1:-}" in
run)
    install_missing
    build --target plendrix
    exec "$build_dir/bin/plendrix"
    ;;
test)
    packages+=("${test_packages[@]}")
    install_missing
    # A new compiler warning fails the tests as an error would.
    cmake_options=(-DPLENDRIX_WERROR=ON)
    build
    ctest --test-dir "$build_dir" --output-on-failure -j 2
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
