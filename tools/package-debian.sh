#!/usr/bin/env bash
# Builds the programs with Debian's flags for packages and packs them with
# CPack into dist/pennaril_VERSION_amd64.deb (VERSION from the project in
# CMakeLists.txt), its dependencies read from the programs by dpkg-shlibdeps,
# then checks the package with lintian, which may warn but finds no error.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${DEBIAN_PACKAGES[@]}"

project="$PWD"
build="$PWD/build/debian"
version=$(sed -n 's/^project(Pennaril VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
architecture=$(dpkg --print-architecture)
# Debian's flags for packages: optimised, with debugging information (which
# packing strips) and every hardening.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# Packing installs only what is built here: neither the tests nor the benchmarks.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DPENNARIL_BENCH=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target Pennaril pennaril-cli pennaril_installed_files

rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$build/package")
deb="pennaril_${version}_${architecture}.deb"
[ -f "$build/package/$deb" ] || { echo "cpack made no $deb" >&2; exit 1; }
mkdir -p dist
cp "$build/package/$deb" "dist/$deb"

echo "lintian dist/$deb:"
lintian --fail-on error --info "$project/dist/$deb" || {
  echo "lintian found errors in dist/$deb" >&2
  exit 1
}
echo "dist/$deb"
