#!/usr/bin/env bash
# Builds the program.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j"$(nproc)"
echo "Built. The editor window is not part of the build yet; the engine tests run with: bash tools/test.sh"
