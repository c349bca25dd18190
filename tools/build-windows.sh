#!/usr/bin/env bash
# Cross-builds the engine, pennaril-cli, the window Pennaril.exe and their
# tests for 64-bit Windows with MinGW-w64 into build/windows/build (installs
# what a fresh Debian machine lacks). GoogleTest is built for the target
# from Debian's sources.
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

# A Russian locale of its own, for the tests with the ANSI code page Windows-1251.
if [ ! -d "$root/locales/ru_RU.UTF-8" ]; then
  mkdir -p "$root/locales"
  localedef -i ru_RU -f UTF-8 "$root/locales/ru_RU.UTF-8"
fi

cmake -S . -B "$root/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$root/googletest" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPENNARIL_WINE_LOCPATH="$root/locales"
cmake --build "$root/build" -j"$jobs"
