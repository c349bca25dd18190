#!/usr/bin/env bash
# Cross-builds the engine, pennaril-cli, the window Pennaril.exe and their
# tests for 64-bit Windows with MinGW-w64 and runs every test under wine, the
# window's under a virtual display when there is no display (installs what a
# fresh Debian machine lacks). GoogleTest is built for the target from Debian's
# sources. The tests run with the ANSI code page Windows-1252, which wine
# takes from the C.UTF-8 locale, and the command-line tests once more with
# Windows-1251 (ru_RU.UTF-8); UTF-8 lets wine map every file name.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure-packages.sh
ensure_packages "${WINDOWS_PACKAGES[@]}"

project="$PWD"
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

# A wine prefix of its own, kept up for the whole run.
export WINEPREFIX="$root/wine" WINEDEBUG=-all LC_ALL=C.UTF-8
wineserver -p || true  # already up when an earlier run left it
trap 'wineserver -k || true' EXIT
wineboot --init >/dev/null 2>&1

cmake -S . -B "$root/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$root/googletest" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPENNARIL_WINE_LOCPATH="$root/locales"
cmake --build "$root/build" -j"$jobs"
(cd "$root/build" && PENNARIL_EXPECTED_ANSI_CODE_PAGE=1252 \
  "$project/tools/with-virtual-display.sh" ctest --output-on-failure -j"$jobs")
