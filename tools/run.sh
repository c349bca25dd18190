#!/usr/bin/env bash
# Builds the program and starts it. Without a display it shows what
# pennaril-cli does with the sample script instead and says how to start the
# window; that demonstration ends with exit code 0.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cmake --build build/release -j"$(nproc)" --target pennaril-cli Pennaril
  cli=build/release/cli/pennaril-cli
  sample=examples/ten-missions.txt
  demo() {
    echo "\$ pennaril-cli $*"
    local code=0
    "$cli" "$@" || code=$?
    echo "(exit code $code)"
    echo
  }
  echo "There is no display here, so this is the command-line tool on the sample script."
  echo
  demo missions "$sample"
  demo list "$sample" -m 1
  demo list "$sample" -m "Getting Wood" --format json
  demo check "$sample"
  echo "More: $cli --help, and $cli COMMAND --help for each command."
  echo "The window needs a display; on a machine without one, start it under a virtual"
  echo "display with: xvfb-run -a build/release/app/Pennaril (Debian package xvfb)."
  exit 0
fi
cmake --build build/release -j"$(nproc)" --target Pennaril
exec build/release/app/Pennaril "$@"
