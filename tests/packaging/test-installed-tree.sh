#!/usr/bin/env bash
# Installs the build into a scratch folder as `cmake --install` does for
# /usr, checks that every file is where the desktop, man and bash look for
# it, runs the installed pennaril-cli, and starts the installed window
# (offscreen), which must make the user's settings file from the shared
# default and read its languages from share/pennaril.
#   test-installed-tree.sh BUILD-FOLDER SOURCE-FOLDER
set -uo pipefail
build=$1 source=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
scratch=$(mktemp -d)
window=
cleanup() {
  [ -n "$window" ] && kill "$window" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

if ! DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi
usr="$scratch/root/usr"

for file in bin/Pennaril bin/pennaril-cli share/pennaril/settings.ini \
  share/pennaril/languages/English.ini share/pennaril/languages/Russian.ini \
  share/applications/org.pennaril.Pennaril.desktop share/metainfo/org.pennaril.Pennaril.metainfo.xml \
  share/icons/hicolor/scalable/apps/pennaril.svg share/man/man1/pennaril-cli.1.gz \
  share/man/man1/Pennaril.1.gz share/bash-completion/completions/pennaril-cli \
  share/doc/pennaril/copyright share/doc/pennaril/changelog.gz; do
  [ -f "$usr/$file" ] || fail "$file is not installed"
done
[ -x "$usr/bin/Pennaril" ] && [ -x "$usr/bin/pennaril-cli" ] || fail "the programs cannot be run"
[ -e "$usr/bin/settings.ini" ] && fail "a settings file lies beside the installed programs"
cmp -s "$usr/share/pennaril/settings.ini" "$source/app/settings.ini" ||
  fail "the shared settings are not the default"
# Each size of the icon, a PNG of that size in the folder of that size.
for size in 16 24 32 48 64 128 256; do
  png="$usr/share/icons/hicolor/${size}x${size}/apps/pennaril.png"
  header=$(od -An -tx1 -N8 "$png" 2>/dev/null | tr -d ' \n')
  [ "$header" = "89504e470d0a1a0a" ] || { fail "$png is no PNG"; continue; }
  read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$png")
  [ "$width $height" = "$size $size" ] || fail "$png is ${width}x$height"
done
grep -q 'MIT License' "$usr/share/doc/pennaril/copyright" || fail "the copyright file holds no MIT licence"
zcat "$usr/share/man/man1/pennaril-cli.1.gz" | grep -q '^\.TH PENNARIL\\-CLI 1' ||
  fail "the installed manual page is not pennaril-cli's"

# The installed command-line tool works from its folder.
version=$("$usr/bin/pennaril-cli" --version) || fail "pennaril-cli --version"
[[ $version == "pennaril-cli "[0-9]* ]] || fail "the version reads \"$version\""
"$usr/bin/pennaril-cli" list "$source/examples/ten-missions.txt" -m 1 | grep -q '^Start' ||
  fail "pennaril-cli list"

# The installed window, started by a user without settings of their own.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
"$usr/bin/Pennaril" >"$scratch/window.log" 2>&1 &
window=$!
made="$XDG_CONFIG_HOME/Pennaril/settings.ini"
# Up to a minute for the window to start; nothing is measured.
for _ in $(seq 600); do
  [ -s "$made" ] && break
  kill -0 "$window" 2>/dev/null || break
  sleep 0.1
done
if [ -s "$made" ]; then
  cmp -s "$made" "$usr/share/pennaril/settings.ini" || fail "the user's settings are not the default"
  kill -0 "$window" 2>/dev/null || fail "the window stopped: $(cat "$scratch/window.log")"
else
  fail "the window made no $made: $(cat "$scratch/window.log")"
fi
kill "$window" 2>/dev/null
wait "$window" 2>/dev/null
window=
[ -e "$usr/share/pennaril/languages" ] && [ ! -e "$usr/bin/languages" ] ||
  fail "the languages are not only in share/pennaril"

echo "installed tree: $failures failed"
[ "$failures" -eq 0 ]
