#!/usr/bin/env bash
# Draws the program's icon from its SVG drawings into the PNG sizes of the
# hicolor theme (icons/hicolor/SIZE/apps/pennaril.png) and the Windows icon
# icons/pennaril.ico. Their output is kept in the repository, so that a build
# needs no SVG renderer: run this after changing a drawing, and commit.
# 16 pixels have a drawing of their own on the pixel grid (pennaril-16.svg).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure-packages.sh
ensure_packages librsvg2-bin icoutils

sizes=(16 24 32 48 64 128 256)
pngs=()
for size in "${sizes[@]}"; do
  drawing=icons/pennaril.svg
  [ "$size" -le 16 ] && drawing=icons/pennaril-16.svg
  folder="icons/hicolor/${size}x${size}/apps"
  mkdir -p "$folder"
  rsvg-convert --width "$size" --height "$size" --format png -o "$folder/pennaril.png" "$drawing"
  pngs+=("$folder/pennaril.png")
done

# Every size but the largest as a bitmap, which every version of Windows
# reads; 256 pixels as PNG, as Windows Vista and later take them.
icotool --create -o icons/pennaril.ico "${pngs[@]:0:${#pngs[@]}-1}" --raw="${pngs[-1]}"
echo "icons/pennaril.ico and ${#pngs[@]} PNG sizes written"
