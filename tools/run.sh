#!/usr/bin/env bash
# Builds the program and starts it. Without a display it shows the sample
# script's missions and first mission with pennaril-cli instead, says how to
# start the window, and ends with a non-zero exit code.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cmake --build build/release -j"$(nproc)" --target pennaril-cli Pennaril
  build/release/cli/pennaril-cli missions examples/ten-missions.txt
  echo
  build/release/cli/pennaril-cli list examples/ten-missions.txt -m 1
  echo
  echo "There is no display, so the window cannot open here. Start it under a virtual display" \
       "with: xvfb-run -a build/release/app/Pennaril (Debian package xvfb)."
  exit 1
fi
cmake --build build/release -j"$(nproc)" --target Pennaril
exec build/release/app/Pennaril "$@"
