#!/usr/bin/env bash
# Tries the Windows package as a user would, under wine on a virtual
# display: unzips dist/Pennaril-windows-x86_64.zip (tools/package-windows.sh),
# starts Pennaril.exe with the sample script, under a Russian name, on its
# command line, clicks the first checkpoint and takes
# docs/windows-window.png; then types a new X, saves with Ctrl+S, opens the
# route map with Ctrl+M and takes docs/windows-route-map.png, and compares
# the saved bytes with what pennaril-cli on Linux (build/release) writes for
# the same edit.
set -euo pipefail
cd "$(dirname "$0")/.."
project="$PWD"
[ -f dist/Pennaril-windows-x86_64.zip ] || bash tools/package-windows.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q dist/Pennaril-windows-x86_64.zip -d "$work"
# Names outside ASCII, as a Windows user may give them.
cp examples/ten-missions.txt "$work/Pennaril/десять миссий.txt"

export WINEPREFIX="$project/build/windows/wine" WINEDEBUG=-all LC_ALL=C.UTF-8
wineserver -k 2>/dev/null || true  # wine takes the screen of the display it starts on
export WORK="$work" PICTURE="$project/docs/windows-window.png"
export MAP_PICTURE="$project/docs/windows-route-map.png"
tools/with-virtual-display.sh bash -c '
  set -euo pipefail
  cd "$WORK/Pennaril"
  wineboot --init >/dev/null 2>&1
  wine ./Pennaril.exe "десять миссий.txt" >/dev/null 2>&1 &
  find_window() {
    for _ in $(seq 1 60); do
      found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
      [ -n "$found" ] && { echo "$found"; return 0; }
      sleep 1
    done
    echo "no window \"$1\" showed" >&2
    return 1
  }
  window=$(find_window "десять миссий.txt")
  sleep 2
  # Places in the client area, below the menu bar: the list at 24, 59, the X field at 288, 79.
  height=$(xdotool getwindowgeometry "$window" | sed -n "s/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p")
  menu=$((height - 312))
  xdotool mousemove --window "$window" 60 $((menu + 59 + 13 + 6)) click 1
  sleep 2
  import -frame -window "$window" "$PICTURE"

  xdotool mousemove --window "$window" 340 $((menu + 79 + 10)) click 1
  xdotool key --delay 50 End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 100 -- "-12,5"
  xdotool key ctrl+s
  dialog=$(find_window "^Save$")
  sleep 1
  xdotool type --delay 20 "Z:${WORK//\//\\}\\Pennaril\\edited.txt"
  xdotool key Return
  sleep 2
  xdotool key Return  # the notice that the file was saved
  sleep 1
  xdotool key ctrl+m
  map=$(find_window "^Route map$")
  sleep 2
  import -frame -window "$map" "$MAP_PICTURE"
  wineserver -k || true'

if [ -x build/release/cli/pennaril-cli ]; then
  build/release/cli/pennaril-cli set examples/ten-missions.txt -m 1 -c 1 --x -12,5 -o "$work/expected.txt"
  cmp "$work/expected.txt" "$work/Pennaril/edited.txt"
  echo "Pennaril.exe saved the same bytes as pennaril-cli on Linux"
fi
echo "$PICTURE"
echo "$MAP_PICTURE"
