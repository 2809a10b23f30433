#!/usr/bin/env bash
# Prints which folders of src/ include which: one "from -> to  count" line per
# pair of different folders, counting #include lines. Every include names its
# folder ("planner/frmMain.h"), so a grep is enough.
set -euo pipefail
cd "$(dirname "$0")/../src"
grep -rHo --include='*.cpp' --include='*.h' '^#include "[a-z]*/' . |
    sed -E 's|^\./([^/]+)/[^:]*:#include "([^/]+)/$|\1 -> \2|' |
    awk '{ split($0, p, " -> "); if (p[1] != p[2]) n[$0]++ }
         END { for (e in n) printf "%-20s %d\n", e, n[e] }' |
    sort
