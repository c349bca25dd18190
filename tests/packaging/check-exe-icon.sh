#!/usr/bin/env bash
# Reads the icon back from a Windows program: its first icon group (the one
# Windows shows for the file) holds every image of ICO, pixel for pixel, and
# its version resource names VERSION.
#   check-exe-icon.sh PROGRAM.exe ICON.ico VERSION
set -uo pipefail
exe=$1 ico=$2 version=$3
for tool in wrestool icotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (Debian package icoutils)"; exit 77; }
done
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

wrestool -l "$exe" >"$scratch/resources.txt" || { echo "FAIL: $exe has no resources to read"; exit 1; }
first=$(grep -- '--type=14 ' "$scratch/resources.txt" | head -1)
[[ $first == "--type=14 --name=1 "* ]] || fail "the first icon group is not number 1: $first"
mkdir "$scratch/program" "$scratch/source"
wrestool -x --type=14 --name=1 -o "$scratch/program/icon.ico" "$exe" || fail "no icon group to read"
cp "$ico" "$scratch/source/icon.ico"

# The same images, in the same sizes and depths, with the same pixels.
for side in program source; do
  (cd "$scratch/$side" && icotool -l icon.ico >list.txt 2>&1 && icotool -x icon.ico) ||
    fail "the $side's icon cannot be read"
done
diff -u "$scratch/source/list.txt" "$scratch/program/list.txt" || fail "the program's icon has other images"
count=0
for image in "$scratch/source"/*.png; do
  count=$((count + 1))
  cmp -s "$image" "$scratch/program/$(basename "$image")" || fail "$(basename "$image") differs in the program"
done
[ "$count" -ge 7 ] || fail "only $count images in $ico"

# The version resource's texts are UTF-16.
wrestool -x --raw --type=16 "$exe" | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr -d '\0' |
  grep -q "$version" || fail "the version resource does not name $version"

echo "$(basename "$exe"): $count icon images checked; $failures failed"
[ "$failures" -eq 0 ]
