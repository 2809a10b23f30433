#!/usr/bin/env bash
# The program as Debian users get it: the command line's help, version and
# errors; the desktop entry and AppStream metainfo as the desktop's own tools
# read them; that a packager's plain configure leaves the tests out; the
# package CPack builds (its files, its computed dependencies, lintian's
# verdict) and the manual page in it.
#
# Usage: package.sh <plendrix binary> <build dir>
set -euo pipefail

binary=$(readlink -f "$1")
build_dir=$(readlink -f "$2")
source_dir=$(dirname "$(dirname "$(readlink -f "$0")")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

step="start"
fail() {
    echo "FAIL ($step): $*" >&2
    exit 1
}

version=$(sed -n 's/^project(Plendrix VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"

# Runs the binary with the given arguments; checks the exit status and that
# the given text is on the given stream (out or err).
expect() {
    local status=$1 stream=$2 text=$3
    shift 3
    local got=0
    "$binary" "$@" >"$work/out" 2>"$work/err" </dev/null || got=$?
    [ "$got" -eq "$status" ] || fail "plendrix $*: exit status $got, expected $status"
    grep -qF -- "$text" "$work/$stream" \
        || fail "plendrix $*: no \"$text\" on std$stream: $(cat "$work/$stream")"
}

step="command line without a display"
# Help and version need no X server.
(
    unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
    expect 0 out "Usage: $binary [options]" --help
    expect 0 out "-v, --version" -h
    expect 0 out "Plendrix $version" --version
    expect 0 out "Plendrix $version" -v
)
step="command line errors"
# Unknown options may be Qt's own until the application has taken those out,
# which takes a platform.
export QT_QPA_PLATFORM=offscreen
expect 2 err "plendrix: Unknown option 'bogus'." --bogus
expect 2 err "Try 'plendrix --help' for more information." --bogus
expect 2 err "plendrix: Unknown options: x, y." -xy
expect 2 err "plendrix: Unexpected argument 'file.dat'." file.dat
expect 0 out "Plendrix $version" -platform offscreen --version
expect 0 out "-platform" --help-all
expect 2 err "Unknown option 'bogus'." -platform offscreen --bogus
[ ! -e "$XDG_DATA_HOME" ] || fail "answering the command line created the data folder"

step="desktop metadata"
desktop-file-validate "$source_dir/resources/org.plendrix.Plendrix.desktop" \
    || fail "desktop entry does not validate"
appstreamcli validate --no-net "$source_dir/resources/org.plendrix.Plendrix.metainfo.xml" \
    || fail "metainfo does not validate"

step="a packager's configure"
# A plain configure, as a packager runs it, sets up the program alone: no test
# or benchmark, and Qt Test is not even looked for.
cmake -S "$source_dir" -B "$work/plain" >"$work/configure.log" 2>&1 \
    || fail "cmake: $(cat "$work/configure.log")"
grep -qx 'BUILD_TESTING:BOOL=OFF' "$work/plain/CMakeCache.txt" || fail "tests are on by default"
! grep -q '^Qt6Test_DIR' "$work/plain/CMakeCache.txt" || fail "a plain configure looks for Qt Test"
cmake --build "$work/plain" --target help >"$work/targets" 2>&1 || fail "$(cat "$work/targets")"
grep -q 'plendrix' "$work/targets" || fail "no plendrix target: $(cat "$work/targets")"
! grep -E '(tst|bench)_' "$work/targets" || fail "a plain configure builds tests or benchmarks"

step="cpack"
(cd "$work" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" >"$work/cpack.log" 2>&1) \
    || fail "cpack: $(cat "$work/cpack.log")"
deb=$work/plendrix_${version}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work")"

step="package contents"
dpkg-deb --contents "$deb" | awk '{ sub(/^[^.]*\.\//, "/"); print }' >"$work/contents"
expected=(
    /usr/bin/plendrix
    "/usr/share/plendrix/Varnholt New Diet Revolution.dat"
    "/usr/share/plendrix/Penwarden Vegetarian.dat"
    /usr/share/plendrix/food-table.tsv
    /usr/share/plendrix/Plenny_icon_1024.png
    /usr/share/plendrix/Plenny_icon_80x80.png
    /usr/share/plendrix/Plenny_icon_120x122.png
    /usr/share/applications/org.plendrix.Plendrix.desktop
    /usr/share/metainfo/org.plendrix.Plendrix.metainfo.xml
    /usr/share/man/man1/plendrix.1.gz
    /usr/share/doc/plendrix/copyright
    /usr/share/doc/plendrix/changelog.gz
)
for size in 16 22 24 32 48 64 128 256 512; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/org.plendrix.Plendrix.png")
done
for file in "${expected[@]}"; do
    grep -qxF "$file" "$work/contents" || fail "the package lacks $file"
done

step="package metadata"
depends=$(dpkg-deb --field "$deb" Depends)
# Computed from the libraries the binary links, with their versions.
grep -q 'libqt6widgets6 (>= ' <<<"$depends" || fail "Depends: $depends"
grep -q 'libc6 (>= ' <<<"$depends" || fail "Depends: $depends"
! grep -q 'libqt6test' <<<"$depends" || fail "the program links Qt Test: $depends"
dpkg-deb -x "$deb" "$work/root"
file "$work/root/usr/bin/plendrix" | grep -q ', stripped' || fail "the binary is not stripped"
grep -q 'GPL-3' "$work/root/usr/share/doc/plendrix/copyright" || fail "no licence in copyright"
grep -qF 'Files: resources/food-table.tsv' "$work/root/usr/share/doc/plendrix/copyright" \
    || fail "copyright has no stanza for the food table"
metainfo=$work/root/usr/share/metainfo/org.plendrix.Plendrix.metainfo.xml
grep -qF '<launchable type="desktop-id">org.plendrix.Plendrix.desktop</launchable>' "$metainfo" \
    || fail "the metainfo does not launch the desktop entry"
grep -qF '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" \
    || fail "the metainfo names no licence"

step="lintian"
lintian --fail-on error "$deb" >"$work/lintian" 2>&1 || fail "$(cat "$work/lintian")"
! grep -q '^E: ' "$work/lintian" || fail "$(cat "$work/lintian")"

step="manual page"
page=$work/root/usr/share/man/man1/plendrix.1.gz
MANWIDTH=80 man --warnings -l "$page" >"$work/man" 2>"$work/man.err" || fail "man: $(cat "$work/man.err")"
[ ! -s "$work/man.err" ] || fail "man warns: $(cat "$work/man.err")"
grep -q 'plendrix - plan one day of low-carbohydrate meals' "$work/man" || fail "no NAME section"
grep -q -- '--version' "$work/man" || fail "the options are not described"

echo "PASS: $(basename "$deb")"
