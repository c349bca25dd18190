#!/usr/bin/env bash
# Cross-builds the engine, pennaril-cli and their tests for 64-bit Windows
# with MinGW-w64 and runs every test under wine (installs what a fresh
# Debian machine lacks). GoogleTest is built for the target from Debian's
# sources. The tests expect the ANSI code page Windows-1252, which wine
# takes from the C.UTF-8 locale; UTF-8 lets wine map every file name.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure-packages.sh
ensure_packages "${WINDOWS_PACKAGES[@]}"

root="$PWD/build/windows"
jobs=$(nproc)
toolchain="$PWD/cmake/mingw-w64-x86_64.cmake"

if [ ! -f "$root/googletest/lib/libgtest.a" ]; then
  cmake -S /usr/src/googletest -B "$root/googletest-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$root/googletest"
  cmake --build "$root/googletest-build" -j"$jobs"
  cmake --install "$root/googletest-build"
fi

# A wine prefix of its own, kept up for the whole run.
export WINEPREFIX="$root/wine" WINEDEBUG=-all LC_ALL=C.UTF-8
wineserver -p || true  # already up when an earlier run left it
trap 'wineserver -k || true' EXIT
wineboot --init >/dev/null 2>&1

cmake -S . -B "$root/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$root/googletest" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j"$jobs" --target engine_tests cli_tests pennaril-cli
(cd "$root/build" && ctest --output-on-failure -j"$jobs")
