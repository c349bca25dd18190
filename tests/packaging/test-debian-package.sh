#!/usr/bin/env bash
# Installs the Debian package with apt-get, as a user does, runs pennaril-cli
# from PATH on the sample script, reads its manual page, starts the
# installed window on a virtual display until its main window shows, with
# the installed icons, and with a home of its own whose configuration folder must then hold the settings
# made from the shared default, and removes the package again. Skips, and
# says so, when a Pennaril package it did not install is there already.
#   test-debian-package.sh [DEB]   (dist/pennaril_VERSION_ARCH.deb by default)
set -uo pipefail
cd "$(dirname "$0")/../.."
project="$PWD"
version=$(sed -n 's/^project(Pennaril VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb=$(realpath "${1:-dist/pennaril_${version}_$(dpkg --print-architecture).deb}")
[ -f "$deb" ] || { echo "FAIL: no $deb (bash tools/package-debian.sh makes it)"; exit 1; }
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

if dpkg-query -W -f='${Status}' pennaril 2>/dev/null | grep -q "install ok installed"; then
  echo "skipped: a pennaril package is installed already ($(dpkg-query -W -f='${Version}' pennaril));"
  echo "this test installs and removes its own only"
  exit 0
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
scratch=$(mktemp -d)
chmod 755 "$scratch"
remove() {
  $sudo apt-get remove --purge -y -qq pennaril >/dev/null 2>&1
  rm -rf "$scratch"
}
trap remove EXIT

echo "Installing $deb"
if ! DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb" >"$scratch/apt.log" 2>&1; then
  cat "$scratch/apt.log"
  echo "FAIL: apt-get install $deb"
  exit 1
fi
[ "$(dpkg-query -W -f='${Version}' pennaril)" = "$version" ] || fail "not version $version installed"

# The command-line tool from PATH.
[ "$(command -v pennaril-cli)" = /usr/bin/pennaril-cli ] || fail "pennaril-cli is $(command -v pennaril-cli)"
[ "$(pennaril-cli --version)" = "pennaril-cli $version" ] || fail "--version says $(pennaril-cli --version)"
pennaril-cli list examples/ten-missions.txt -m 1 >"$scratch/list.txt" || fail "pennaril-cli list"
grep -q '^Start' "$scratch/list.txt" || fail "list shows no Start: $(cat "$scratch/list.txt")"
[ "$(man -w pennaril-cli)" = /usr/share/man/man1/pennaril-cli.1.gz ] || fail "man finds $(man -w pennaril-cli)"
MANWIDTH=80 man --warnings pennaril-cli 2>"$scratch/man.log" | grep -q '^EXIT STATUS' ||
  fail "man pennaril-cli: $(cat "$scratch/man.log")"
[ -s "$scratch/man.log" ] && fail "man pennaril-cli warns: $(cat "$scratch/man.log")"
# bash-completion loads a command's completion from this folder by its name.
bash -c 'source /usr/share/bash-completion/completions/pennaril-cli && complete -p pennaril-cli' \
  >/dev/null || fail "the completion does not register"

# The installed window, started by a user without settings of their own.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config"
mkdir -p "$HOME"
export made="$XDG_CONFIG_HOME/Pennaril/settings.ini"
"$project/tools/with-virtual-display.sh" bash -c '
  Pennaril >"$HOME/window.log" 2>&1 &
  window=$!
  # Up to a minute for the window to show; nothing is measured.
  for _ in $(seq 120); do
    xdotool search --onlyvisible --name "^Pennaril" >/dev/null 2>&1 && break
    kill -0 "$window" 2>/dev/null || break
    sleep 0.5
  done
  shown=no
  main=$(xdotool search --onlyvisible --name "^Pennaril" 2>/dev/null | head -1)
  if [ -n "$main" ]; then
    shown=yes
    # The sizes of the icons the window carries: each a width, a height and
    # its pixels in _NET_WM_ICON.
    xprop -id "$main" -f _NET_WM_ICON 32c _NET_WM_ICON | sed "s/^[^=]*= *//" | tr -d " " |
      awk -F, "{for (i = 1; i + 1 <= NF; i += 2 + \$i * \$(i + 1)) print \$i \"x\" \$(i + 1)}" |
      sort -n | paste -sd" " >"$HOME/icons"
  fi
  kill "$window" 2>/dev/null
  wait "$window" 2>/dev/null
  echo "$shown" >"$HOME/shown"' || fail "no virtual display"
[ "$(cat "$HOME/shown" 2>/dev/null)" = yes ] || fail "the main window did not show: $(cat "$HOME/window.log")"
[ "$(cat "$HOME/icons" 2>/dev/null)" = "16x16 24x24 32x32 48x48 64x64 128x128 256x256" ] ||
  fail "the window carries the icons $(cat "$HOME/icons" 2>/dev/null), not the seven installed"
if [ -f "$made" ]; then
  cmp -s "$made" /usr/share/pennaril/settings.ini || fail "$made is not the shared default"
else
  fail "the window made no $made"
fi
[ -e /usr/bin/settings.ini ] && fail "the window wrote a settings file beside itself"

$sudo apt-get remove --purge -y -qq pennaril >/dev/null 2>&1 || fail "apt-get remove pennaril"
[ -e /usr/bin/pennaril-cli ] && fail "pennaril-cli is still there after the removal"
[ -e /usr/share/pennaril ] && fail "/usr/share/pennaril is still there after the removal"

echo "debian package: $failures failed"
[ "$failures" -eq 0 ]
