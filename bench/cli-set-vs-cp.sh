#!/usr/bin/env bash
# Whole-process time of `pennaril-cli set` on a script of about a million
# lines, against `cp` of the same file. Run after a release build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/pennaril-open-once" generate "$work/script.txt"
command -v hyperfine >/dev/null || { echo "hyperfine is needed (Debian package hyperfine)"; exit 1; }
hyperfine -N --warmup 3 --runs 20 \
  "cp $work/script.txt $work/copy.txt" \
  "$build/cli/pennaril-cli set $work/script.txt -m 10 -c 900 --x -12,5 -o $work/edited.txt"
