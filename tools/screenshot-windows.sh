#!/usr/bin/env bash
# Takes docs/windows-window.png: Pennaril.exe from the unzipped package
# (tools/package-windows.sh) under wine on a virtual display, with the
# sample script given on its command line and the first checkpoint clicked.
set -euo pipefail
cd "$(dirname "$0")/.."
project="$PWD"
[ -f dist/Pennaril-windows-x86_64.zip ] || bash tools/package-windows.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q dist/Pennaril-windows-x86_64.zip -d "$work"
cp examples/ten-missions.txt "$work/Pennaril/ten-missions.txt"

export WINEPREFIX="$project/build/windows/wine" WINEDEBUG=-all LC_ALL=C.UTF-8
wineserver -k 2>/dev/null || true  # wine takes the screen of the display it starts on
export WORK="$work" PICTURE="$project/docs/windows-window.png"
tools/with-virtual-display.sh bash -c '
  cd "$WORK/Pennaril"
  wineboot --init >/dev/null 2>&1
  wine ./Pennaril.exe ten-missions.txt >/dev/null 2>&1 &
  window=""
  for _ in $(seq 1 60); do
    window=$(xdotool search --onlyvisible --name "ten-missions.txt" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 1
  done
  [ -n "$window" ] || { echo "the window did not show" >&2; exit 1; }
  sleep 2
  # The first checkpoint: the list stands at 24, 59 in the client area, below the menu bar.
  read -r width height < <(xdotool getwindowgeometry "$window" | sed -n "s/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p")
  menu=$((height - 312))
  xdotool mousemove --window "$window" 60 $((menu + 59 + 13 + 6)) click 1
  sleep 2
  import -frame -window "$window" "$PICTURE"
  wineserver -k || true'
echo "$PICTURE"
