#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./build.sh run    install what is missing, build, start Plendrix
#   ./build.sh test   install what is missing, build, run every test, check
#                     the libraries for two types of one name (ODR), run the
#                     tests again under the sanitizers, then each fuzz target
#                     briefly
#   ./build.sh fuzz [seconds]
#                     run the fuzz targets side by side for that long
#                     (default an hour), keeping what they learn in
#                     <build dir>-fuzz/corpus
set -euo pipefail
cd "$(dirname "$0")"

build_dir=${BUILD_DIR:-build}
# The run needs these alone; Qt Test comes with qt6-base-dev but is neither
# looked for nor built unless the tests are (BUILD_TESTING).
packages=(build-essential cmake ninja-build qt6-base-dev libgl-dev)
# The tests drive the real program in a virtual X server and check the Debian
# package and its metadata with Debian's own tools.
test_packages=(xvfb xauth xdotool x11-utils
               libxcb1-dev dpkg-dev file lintian desktop-file-utils appstream man-db
               poppler-utils xclip openbox clang libfuzzer-14-dev
               clang-format python3-pyatspi at-spi2-core dbus faketime)

# Each stage's wall time and the CPU time (user + system) of what it ran,
# one line a stage in stage_times, printed as a table at the end. The CPU
# time tells a slow stage from a loaded machine.
stage_times=
# Sets children_cpu to the seconds of CPU that the finished children of this
# shell have used. Not in $(...): a subshell would count its own.
children_cpu() {
    local file=$stage_times.$BASHPID
    times >"$file"
    children_cpu=$(awk 'NR == 2 {
        split($1, u, /[ms]/); split($2, s, /[ms]/)
        printf "%.1f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$file")
}
stage_start() {
    stage_wall=$EPOCHREALTIME
    children_cpu
    stage_cpu=$children_cpu
}
stage_end() {
    children_cpu
    printf '%s\t%s\t%s\t%s\n' "$1" "$stage_wall" "$EPOCHREALTIME" \
        "$(awk -v a="$stage_cpu" -v b="$children_cpu" 'BEGIN { printf "%.1f", b - a }')" \
        >>"$stage_times"
}
print_stage_times() {
    sort -s -t "$(printf '\t')" -k 2,2n "$stage_times" | awk -F '\t' '
        function row(name, wall, cpu) { printf "%-28s %7s %7s\n", name, wall, cpu }
        function clock(s) { return sprintf("%d:%02d", s / 60, s % 60) }
        BEGIN { row("stage", "wall", "CPU") }
        $1 == "all" { all = $0; next }
        { row($1, clock($3 - $2), clock($4)) }
        END { split(all, a, "\t"); row(a[1], clock(a[3] - a[2]), clock(a[4])) }'
}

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

# The whole suite once more with address, undefined-behaviour and leak checks;
# unoptimised, since it is built for the checks and not for speed. This build
# and the fuzz build precompile the Qt headers (cmake/PrecompiledQt.cmake) and
# compile each library a few files to a unit (CMAKE_UNITY_BUILD): they are
# read for their checks, and the main build still compiles every file alone.
# Its libraries carry link-time optimisation objects for the ODR check too.
sanitized_build() {
    local dir=$build_dir-sanitize
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLENDRIX_SANITIZE=ON \
        -DBUILD_TESTING=ON -DPLENDRIX_BENCHMARKS=OFF -DPLENDRIX_PCH=ON \
        -DCMAKE_UNITY_BUILD=ON -DPLENDRIX_ODR_CHECK=ON >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}
# The real-window scripts spend most of their time waiting for windows, each
# in an X server of its own, so more of them run at once than there are cores.
test_jobs=4
sanitized_tests() {
    ctest --test-dir "$build_dir-sanitize" --output-on-failure -j "$test_jobs"
}

# Every object of every library linked as one program under link-time
# optimisation with -Wodr -Werror (cmake/OdrCheck.cmake): two different
# classes, structs or enums of one name fail the link. The objects are the
# sanitizer build's, so the check is that one link.
odr_check() {
    cmake --build "$build_dir-sanitize" -j "$(nproc)" --target plendrix_odr_check
}

fuzz_targets=(fuzz_dishlist fuzz_prefs fuzz_numbers fuzz_ranking fuzz_dayfile fuzz_dishcsv fuzz_foodtable
              fuzz_targets)

# A figure of libFuzzer's final statistics (-print_final_stats) in a log.
fuzz_stat() {
    sed -n "s/^stat::$1: *//p" "$2" | head -n 1
}

# Runs every fuzz target for $1 seconds, side by side. Each starts from the
# seeds in tests/fuzz/seeds (the dish-list one also from the shipped lists)
# and from what earlier runs found. An input that breaks a target is kept in
# <build dir>-fuzz/artifacts and fails the run.
fuzz_build() {
    local dir=$build_dir-fuzz
    cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPLENDRIX_FUZZ=ON \
        -DPLENDRIX_PCH=ON >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}
fuzz() {
    local seconds=$1 dir=$build_dir-fuzz target
    fuzz_build
    mkdir -p "$dir/artifacts"
    local pids=()
    for target in "${fuzz_targets[@]}"; do
        local corpus=$dir/corpus/$target
        mkdir -p "$corpus"
        # Seeds already in the corpus are kept as they are.
        cp -n tests/fuzz/seeds/"$target"/* "$corpus/" 2>/dev/null || true
        if [ "$target" = fuzz_dishlist ]; then
            cp -n resources/*.dat "$corpus/" 2>/dev/null || true
        fi
        "$dir/bin/$target" "$corpus" -max_total_time="$seconds" -timeout=10 \
            -print_final_stats=1 -artifact_prefix="$dir/artifacts/$target-" \
            >"$dir/$target.log" 2>&1 &
        pids+=($!)
    done
    local failed=0 i
    for i in "${!fuzz_targets[@]}"; do
        target=${fuzz_targets[$i]}
        if wait "${pids[$i]}"; then
            # How many inputs a target tries in a second tells whether its
            # time was worth anything on a machine as loaded as this one.
            echo "$target: $(fuzz_stat number_of_executed_units "$dir/$target.log") inputs" \
                "in ${seconds}s, $(fuzz_stat average_exec_per_sec "$dir/$target.log") a second," \
                "no failure"
        else
            failed=1
            echo "$target FAILED; the input is kept in $dir/artifacts (make it a unit test row):"
            tail -n 40 "$dir/$target.log"
        fi
    done
    return "$failed"
}

case "${1:-}" in
run)
    install_missing
    cmake_options=(-DBUILD_TESTING=OFF -DPLENDRIX_BENCHMARKS=OFF)
    build --target plendrix
    exec "$build_dir/bin/plendrix"
    ;;
test)
    packages+=("${test_packages[@]}")
    install_missing
    stage_times=$(mktemp)
    trap 'rm -f "$stage_times" "$stage_times".*' EXIT
    # A new compiler warning fails the tests as an error would. The tests
    # precompile the Qt headers; the libraries and the program do not, as
    # in a packager's build.
    cmake_options=(-DPLENDRIX_WERROR=ON -DBUILD_TESTING=ON -DPLENDRIX_BENCHMARKS=ON
                   -DPLENDRIX_PCH_TESTS=ON)
    test_start=$EPOCHREALTIME
    stage_start
    build
    stage_end "configure and build"
    # Every stage runs, so one run shows every failure.
    status=0
    # The tests spend most of their time waiting for windows: the other
    # builds go on meanwhile, at a lower priority so that the windows still
    # answer at once. The sanitizer build and the ODR check come first, so
    # that the sanitized tests can start as soon as they and the plain tests
    # are done; the fuzz build and then the fuzz targets go on beside those
    # tests, niced as well. What they say comes at the end.
    checks_log=$(mktemp)
    sanitizer_built=$checks_log.built
    (
        renice -n 10 -p "$BASHPID" >/dev/null || true
        failed=0
        stage_start
        sanitizer=built
        if ! sanitized_build; then
            echo "The sanitizer build failed"
            sanitizer=failed
            failed=1
        fi
        stage_end "sanitizer build"
        # The check links in the sanitizer build's folder, so before its
        # tests start there.
        stage_start
        if odr_check; then
            echo "ODR check passed: no two types of one name"
        else
            echo "ODR check failed"
            failed=1
        fi
        stage_end "ODR check"
        echo "$sanitizer" >"$sanitizer_built"
        stage_start
        if fuzz_build; then
            stage_end "fuzz build"
            stage_start
            fuzz 30 || failed=1
            stage_end "fuzzing"
        else
            echo "The fuzz build failed"
            failed=1
            stage_end "fuzz build"
        fi
        exit "$failed"
    ) >"$checks_log" 2>&1 &
    checks=$!
    stage_start
    ctest --test-dir "$build_dir" --output-on-failure -j "$test_jobs" || status=1
    stage_end "tests"
    while [ ! -s "$sanitizer_built" ] && kill -0 "$checks" 2>/dev/null; do
        sleep 1
    done
    if [ "$(cat "$sanitizer_built" 2>/dev/null)" = built ]; then
        stage_start
        sanitized_tests || status=1
        stage_end "sanitized tests"
    fi
    wait "$checks" || status=1
    grep -v '^\[[0-9]*/[0-9]*\] \|^ninja: ' "$checks_log" || true
    rm -f "$checks_log" "$sanitizer_built"
    # All of it, the CPU time of everything it ran.
    stage_wall=$test_start stage_cpu=0 stage_end "all"
    print_stage_times
    exit "$status"
    ;;
fuzz)
    packages+=("${test_packages[@]}")
    install_missing
    fuzz "${2:-3600}"
    ;;
*)
    echo "usage: $0 run|test|fuzz [seconds]" >&2
    exit 2
    ;;
esac
