#!/usr/bin/env bash
# Cross-builds the engine, pennaril-cli, the window Pennaril.exe and their
# tests for 64-bit Windows (tools/build-windows.sh) and runs every test under
# wine, the window's under a virtual display when there is no display. The
# tests run with the ANSI code page Windows-1252, which wine takes from the
# C.UTF-8 locale, and the command-line tests once more with Windows-1251
# (ru_RU.UTF-8); UTF-8 lets wine map every file name.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build-windows.sh

project="$PWD"
root="$PWD/build/windows"
jobs=$(nproc)

# A wine prefix of its own, kept up for the whole run, on the display the
# window's tests use: wine takes the screen's size when it starts.
export WINEPREFIX="$root/wine" WINEDEBUG=-all LC_ALL=C.UTF-8 PENNARIL_EXPECTED_ANSI_CODE_PAGE=1252
export PENNARIL_TEST_BUILD="$root/build" PENNARIL_TEST_JOBS="$jobs"
# The server of a new prefix needs its folder; wineboot fills it.
mkdir -p "$WINEPREFIX"
wineserver -k 2>/dev/null || true  # one left from an earlier run knows another display
"$project/tools/with-virtual-display.sh" bash -c '
  set -euo pipefail
  wineserver -p
  trap "wineserver -k || true" EXIT
  wineboot --init >/dev/null 2>&1
  cd "$PENNARIL_TEST_BUILD"
  ctest --output-on-failure -j"$PENNARIL_TEST_JOBS"'
