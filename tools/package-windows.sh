#!/usr/bin/env bash
# Builds the Windows programs (tools/build-windows.sh) and packs them for
# users: dist/Pennaril-windows-x86_64.zip holds the folder Pennaril with
# Pennaril.exe, pennaril-cli.exe, settings.ini, languages/, a short readme and
# the licence; dist/SHA256SUMS beside it holds the zip's SHA-256, for
# `sha256sum -c SHA256SUMS` (on Windows, `certutil -hashfile ZIP SHA256`).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure-packages.sh
ensure_packages "${PACKAGE_PACKAGES[@]}"
bash tools/build-windows.sh

project="$PWD"
build="$PWD/build/windows/build"
staging="$PWD/build/windows/package"
folder="$staging/Pennaril"
rm -rf "$staging"
mkdir -p "$folder" dist
# Without their debugging information the programs are a fraction of the size.
x86_64-w64-mingw32-strip -o "$folder/Pennaril.exe" "$build/win32/Pennaril.exe"
x86_64-w64-mingw32-strip -o "$folder/pennaril-cli.exe" "$build/cli/pennaril-cli.exe"
cp app/settings.ini "$folder/settings.ini"
cp -r languages "$folder/languages"
# Windows' Notepad reads the readme best with CR LF line ends.
sed 's/$/\r/' tools/windows-readme.txt > "$folder/README.txt"
sed 's/$/\r/' LICENSE > "$folder/LICENSE.txt"

rm -f dist/Pennaril-windows-x86_64.zip
(cd "$staging" && zip -q -r -X "$project/dist/Pennaril-windows-x86_64.zip" Pennaril)
(cd dist && sha256sum Pennaril-windows-x86_64.zip > SHA256SUMS)
echo "dist/Pennaril-windows-x86_64.zip"
echo "dist/SHA256SUMS"
