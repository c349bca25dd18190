#!/usr/bin/env bash
# Builds the program and starts it. Without a display the program says so
# and how to start it, and ends with a non-zero exit code.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j"$(nproc)" --target Pennaril
exec build/release/app/Pennaril "$@"
