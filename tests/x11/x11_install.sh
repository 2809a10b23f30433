#!/usr/bin/env bash
# Installs the build into a fresh prefix, checks the installed layout (stripped
# binary, shipped lists and pictures, icon theme sizes, desktop entry) and
# starts the installed binary, which must find its shipped lists and icons
# relative to itself.
#
# Usage: x11_install.sh <plendrix binary> <build dir>
# shellcheck source=arguments.bash
source "$(dirname "$0")/arguments.bash"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() {
    echo "FAIL (install): $*" >&2
    exit 1
}

# Width x height from a PNG's header chunk (big-endian, bytes 16 to 23).
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}

cmake --install "$build_dir" --prefix "$prefix" >/dev/null || fail "cmake --install"

[ -x "$prefix/bin/plendrix" ] || fail "no bin/plendrix"
file "$prefix/bin/plendrix" | grep -q ', stripped' || fail "bin/plendrix is not stripped"
for file in "Varnholt New Diet Revolution.dat" "Penwarden Vegetarian.dat" Plenny_icon_1024.png \
    food-table.tsv; do
    [ -f "$prefix/share/plendrix/$file" ] || fail "no share/plendrix/$file"
done
for size in 80x80 120x122; do
    picture=$prefix/share/plendrix/Plenny_icon_$size.png
    [ -f "$picture" ] || fail "no $picture"
    [ "$(png_size "$picture")" = "$size" ] || fail "$picture is not $size"
done
for size in 16 22 24 32 48 64 128 256 512; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/org.plendrix.Plendrix.png
    [ -f "$icon" ] || fail "no $icon"
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is not ${size}x${size}"
done
desktop=$prefix/share/applications/org.plendrix.Plendrix.desktop
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx 'Exec=plendrix' "$desktop" || fail "desktop entry does not start plendrix"
grep -qx 'Icon=org.plendrix.Plendrix' "$desktop" || fail "desktop entry does not name the icon"
desktop-file-validate "$desktop" || fail "desktop entry does not validate"

# The installed binary, far from the build tree, must find its own resources.
bash "$here/x11_startup.sh" "$prefix/bin/plendrix" "$build_dir"
