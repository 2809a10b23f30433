#!/usr/bin/env bash
# Makes resources/food-table.tsv, the food table shipped with Plendrix, from
# the USDA National Nutrient Database for Standard Reference, release 24, a
# work of the United States government in the public domain. Debian packages
# it inside the cronometer package as usda_sr24.jar, a zip of one XML file per
# food; this fetches that package with apt-get (nothing is installed, no Java
# runs), unpacks the jar and converts its foods. The table is committed, so
# the build needs neither the package nor the network.
#
#   tools/food-table.sh [output file]
#
# It needs apt's package lists (apt-get update), dpkg-deb and python3.
#
# The table is UTF-8 text, one food a line, fields separated by TAB:
#   name, carbohydrate, fibre, protein (grams per 100 g of the food),
#   then for each household measure its description and its weight in grams.
# A fibre figure the source does not give is left empty: for some 770 foods
# fibre was never measured, which is not a measured 0, and net carbohydrate
# can then be only the total. A protein figure it does not give is written as
# 0. The first line starts with "#" and names the source and the format; the
# loader checks it.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
output=${1:-$source_dir/resources/food-table.tsv}
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT

# apt's own user downloads into a folder it may write.
mkdir -m 777 "$work/download"
(cd "$work/download" && apt-get download cronometer >/dev/null)
dpkg-deb -x "$work"/download/cronometer_*.deb "$work/package"
jar="$work/package/usr/share/cronometer/usda_sr24.jar"
mkdir "$work/foods"
(cd "$work/foods" && python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall()' "$jar")

python3 - "$work/foods/usda_sr24" "$work/table.tsv" <<'PY'
import glob, os, sys
import xml.etree.ElementTree as ET

folder, out = sys.argv[1], sys.argv[2]
# The foods of the current release; the others were withdrawn from it and are
# kept only where no current food has their name.
with open(os.path.join(folder, "foods.index"), encoding="utf-8") as f:
    current = {line.split("|", 1)[0] for line in f if "|" in line}

def figure(text):
    # At most three decimals, without trailing zeros: "0.72", "12.5", "0".
    value = f"{float(text):.3f}".rstrip("0").rstrip(".")
    return "0" if value in ("", "-0") else value

def clean(text):
    return " ".join(text.split())

rows = []
skipped = []
for path in sorted(glob.glob(os.path.join(folder, "*.xml"))):
    food = ET.parse(path).getroot()
    nutrients = {n.get("name"): n.get("amount") for n in food.iter("nutrient")}
    name = clean(food.get("name", ""))
    # A food without even its carbohydrate (the ground beef "calculator")
    # makes no dish.
    if not name or "Carbs" not in nutrients:
        skipped.append(name or os.path.basename(path))
        continue
    fibre = nutrients.get("Fiber")
    fields = [name, figure(nutrients["Carbs"]), "" if fibre is None else figure(fibre),
              figure(nutrients.get("Protein", "0"))]
    for m in food.iter("measure"):
        grams = float(m.get("grams"))
        amount = float(m.get("amount"))
        if grams <= 0:
            continue
        what = clean(m.get("name"))
        if amount != 1:
            what = f"{figure(m.get('amount'))} {what}"
        fields += [what, figure(m.get("grams"))]
    uid = os.path.basename(path)[:-4]
    rows.append((uid not in current, uid, fields))

# One food a name: the current one first, then the lowest number.
rows.sort(key=lambda r: (r[0], r[1]))
by_name = {}
for _, _, fields in rows:
    by_name.setdefault(fields[0], fields)
rows = sorted(by_name.values(), key=lambda r: (r[0].casefold(), r[0]))
with open(out, "w", encoding="utf-8", newline="\n") as f:
    f.write("# Plendrix food table 1\tUSDA National Nutrient Database for Standard Reference, "
            "release 24 (public domain)\tname\tcarbohydrate\tfibre (empty: not given)\tprotein (g per 100 g)"
            "\tmeasure\tgrams...\n")
    for r in rows:
        f.write("\t".join(r) + "\n")
print(f"{len(rows)} foods; left out: {', '.join(skipped) or 'none'}", file=sys.stderr)
PY
mv "$work/table.tsv" "$output"
echo "wrote $output ($(wc -c <"$output") bytes)"
