#!/usr/bin/env bash
# Draws a stand-in for a picture of the game world: a 700 x 700 grid with a
# line every 50 pixels and two patches of "terrain", for trying the route
# map's background. With the references "-600;-300;0;0;100;-1000;700;700"
# each pixel is one world unit, X from -600 to 100 and Z from -300 to -1000,
# which holds the sample's Docking route. Needs ImageMagick's convert.
set -euo pipefail
out=${1:-grid.png}
args=(-size 700x700 xc:'#eef3e6' -fill '#dfe9d2' -stroke none
  -draw 'circle 420,300 520,380' -draw 'ellipse 200,500 120,60 0,360')
for p in $(seq 0 50 700); do
  if (( p % 100 == 0 )); then colour='#b8c7a6' width=2; else colour='#d5dfc9' width=1; fi
  args+=(-stroke "$colour" -strokewidth "$width" -draw "line $p,0 $p,700" -draw "line 0,$p 700,$p")
done
convert "${args[@]}" "$out"
