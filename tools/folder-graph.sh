#!/usr/bin/env bash
# Prints the graph of src/'s folders as the build links them: one
# "folder -> folder it uses" line per link between their libraries
# (plendrix_<folder>), from CMake's own dependency graph of a configured build.
# The build itself refuses a folder that uses one not below it
# (cmake/FolderLibrary.cmake), so the graph has no cycle.
#
#   tools/folder-graph.sh [build dir]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-$source_dir/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Configures the build dir again, writing the graph beside this script's
# scratch files.
(cd "$work" && cmake --graphviz=graph.dot "$build_dir" >/dev/null)
folders=$(cd "$source_dir/src" && ls -d */ | tr -d /)
edges=$(awk -v folders="$folders" '
    BEGIN { n = split(folders, f, "\n"); for (i = 1; i <= n; i++) folder["plendrix_" f[i]] = 1 }
    /^ *"node[0-9]+" \[ label = "plendrix_[a-z]+"/ {
        match($0, /"node[0-9]+"/); id = substr($0, RSTART, RLENGTH)
        match($0, /label = "plendrix_[a-z]+"/)
        target = substr($0, RSTART + 9, RLENGTH - 10)
        if (target in folder) name[id] = substr(target, 10)
    }
    /^ *"node[0-9]+" -> "node[0-9]+"/ {
        split($0, p, "\""); from = "\"" p[2] "\""; to = "\"" p[4] "\""
        edge[from " " to] = 1
    }
    END {
        for (e in edge) {
            split(e, p, " ")
            if ((p[1] in name) && (p[2] in name)) print name[p[1]] " -> " name[p[2]]
        }
    }' "$work/graph.dot" | sort -u)

# Top to bottom: each folder before the ones it uses.
order=$(sed 's/ -> / /' <<<"$edges" | tsort 2>"$work/tsort.err") || true
if [ -s "$work/tsort.err" ]; then
    echo "The folders use each other in a cycle:" >&2
    cat "$work/tsort.err" >&2
    exit 1
fi
for folder in $order; do
    grep "^$folder -> " <<<"$edges" || true
done

