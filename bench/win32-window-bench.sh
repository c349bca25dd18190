#!/usr/bin/env bash
# Cross-builds for Windows (tools/build-windows.sh) and runs the Windows
# window's benchmark under wine, on a virtual display when there is no
# display, on a generated script of a million lines (UTF-8):
#
#   bash bench/win32-window-bench.sh [ROUNDS]
#
# Wine's speed is not that of Windows: the figures tell where the time goes.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-15}"
bash tools/build-windows.sh >/dev/null

project="$PWD"
root="$PWD/build/windows"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 bench/make_script.py "$work/big.txt" utf8

export WINEPREFIX="$root/wine" WINEDEBUG=-all LC_ALL=C.UTF-8
export PENNARIL_BENCH_EXE="$root/build/bench/win32_window_bench.exe"
export PENNARIL_BENCH_SCRIPT="$work/big.txt" PENNARIL_BENCH_ROUNDS="$rounds"
mkdir -p "$WINEPREFIX"
wineserver -k 2>/dev/null || true  # one left from an earlier run knows another display
"$project/tools/with-virtual-display.sh" bash -c '
  set -euo pipefail
  trap "wineserver -k || true" EXIT
  wine "$PENNARIL_BENCH_EXE" "$(winepath -w "$PENNARIL_BENCH_SCRIPT")" "$PENNARIL_BENCH_ROUNDS"'
