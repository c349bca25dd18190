#!/usr/bin/env bash
# Builds everything and runs every test, then the engine and command-line tests once more
# under AddressSanitizer and UndefinedBehaviorSanitizer, then cross-built for Windows under
# wine (tools/test-windows.sh), and at last the packages: the Windows zip checked by its
# SHA256SUMS with the icon read back from its program, and the Debian package made, checked
# by lintian, installed, tried and removed.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${INSTALL_TEST_PACKAGES[@]}"

jobs=$(nproc)
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j"$jobs"
(cd build/release && ctest --output-on-failure -j"$jobs")

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DPENNARIL_SANITIZE=ON -DPENNARIL_BENCH=OFF \
  -DPENNARIL_WINDOW=OFF
cmake --build build/sanitize -j"$jobs" --target engine_tests cli_tests packaging_tests \
  pennaril_installed_files
(cd build/sanitize && ctest --output-on-failure -j"$jobs")

# Every fuzz target for 30 seconds, after replaying the kept inputs.
bash tools/fuzz.sh 30

# The engine and the command-line tool built for Windows, tested under wine.
bash tools/test-windows.sh

# The packages as users get them.
bash tests/packaging/test-windows-zip.sh
bash tools/package-debian.sh
bash tests/packaging/test-debian-package.sh
