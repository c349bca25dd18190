#!/usr/bin/env bash
# Packs the Windows programs (tools/package-windows.sh), checks the zip by
# dist/SHA256SUMS as a user does, and that a changed zip fails the check,
# unzips it and reads the icon and the version back from pennaril-cli.exe.
set -uo pipefail
cd "$(dirname "$0")/../.."
project="$PWD"
bash tools/package-windows.sh || { echo "FAIL: tools/package-windows.sh"; exit 1; }
source tools/ensure-packages.sh
ensure_packages "${PACKAGE_PACKAGES[@]}"
version=$(sed -n 's/^project(Pennaril VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip=Pennaril-windows-x86_64.zip
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

[ "$(cut -d' ' -f3- dist/SHA256SUMS)" = "$zip" ] || fail "SHA256SUMS names $(cut -d' ' -f3- dist/SHA256SUMS)"
(cd dist && sha256sum --strict -c SHA256SUMS) || fail "the zip does not match SHA256SUMS"
# A zip changed by one byte is caught.
mkdir "$scratch/changed"
cp dist/SHA256SUMS "dist/$zip" "$scratch/changed/"
printf 'x' | dd of="$scratch/changed/$zip" bs=1 seek=100 conv=notrunc 2>/dev/null
(cd "$scratch/changed" && sha256sum -c SHA256SUMS >/dev/null 2>&1) && fail "a changed zip passes the check"

unzip -q "dist/$zip" -d "$scratch/unzipped" || fail "the zip cannot be unpacked"
folder="$scratch/unzipped/Pennaril"
for file in Pennaril.exe pennaril-cli.exe settings.ini languages/English.ini languages/Russian.ini \
  README.txt LICENSE.txt; do
  [ -f "$folder/$file" ] || fail "$file is not in the zip"
done
grep -q '^MIT License' "$folder/LICENSE.txt" || fail "LICENSE.txt holds no MIT licence"
bash "$project/tests/packaging/check-exe-icon.sh" "$folder/pennaril-cli.exe" \
  "$project/icons/pennaril.ico" "$version" || fail "the icon of the zip's pennaril-cli.exe"

echo "windows zip: $failures failed"
[ "$failures" -eq 0 ]
