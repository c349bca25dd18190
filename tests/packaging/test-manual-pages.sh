#!/usr/bin/env bash
# The manual pages render without a warning of the formatter, man's index
# reads their NAME lines, and the page of pennaril-cli holds every command
# and every option its help names, and the version it prints.
#   test-manual-pages.sh PENNARIL-CLI CLI-PAGE WINDOW-PAGE
set -uo pipefail
cli=$1 cli_page=$2 window_page=$3
for tool in man lexgrog; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (Debian package man-db)"; exit 77; }
done
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for page in "$cli_page" "$window_page"; do
  if ! MANWIDTH=80 man --warnings=all -l "$page" >"$scratch/page.txt" 2>"$scratch/warnings.txt"; then
    fail "man cannot render $page"
  fi
  [ -s "$scratch/warnings.txt" ] && fail "warnings rendering $page: $(cat "$scratch/warnings.txt")"
  [ "$(wc -l <"$scratch/page.txt")" -gt 20 ] || fail "$page renders to almost nothing"
done

# whatis and apropos find the pages by these lines.
[ "$(lexgrog "$cli_page")" = \
  "$cli_page: \"pennaril-cli - edit the race checkpoints of a script file without the window\"" ] ||
  fail "the index reads: $(lexgrog "$cli_page")"
lexgrog "$window_page" | grep -q '"Pennaril - edit the race checkpoints' ||
  fail "the index reads: $(lexgrog "$window_page")"

MANWIDTH=80 man -l "$cli_page" 2>/dev/null >"$scratch/cli.txt"
version=$("$cli" --version)
grep -q "^${version} " "$scratch/cli.txt" || fail "the footer does not name \"$version\""

# Each command of the help has its section, with each option of its help.
commands=$("$cli" --help | sed -n 's/^  pennaril-cli \([a-z-]*\) .*/\1/p' | grep -v '^version$')
[ "$(echo "$commands" | wc -l)" -ge 15 ] || fail "the help names too few commands: $commands"
for command in $commands; do
  section=$(awk -v name="   $command" '$0 == name {on = 1; next} /^   [a-z-]+$/ {on = 0} on' \
    "$scratch/cli.txt")
  [ -n "$section" ] || { fail "no section for $command"; continue; }
  # (The exit codes, which every help ends with, stand once in EXIT STATUS.)
  for option in $("$cli" "$command" --help | sed '/^Exit codes:/,$d' |
    grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -q -- "$option" <<<"$section" || fail "$command: $option is not in its section"
  done
  # The first example of the help stands in the section as it is typed.
  example=$("$cli" "$command" --help | sed -n '/^Examples:/{n;s/^  //p;q}')
  grep -qF -- "$example" <<<"$section" || fail "$command: the example \"$example\" is missing"
done
grep -q '^EXIT STATUS' "$scratch/cli.txt" || fail "no EXIT STATUS"
grep -q 'Pennaril(1)' "$scratch/cli.txt" || fail "no SEE ALSO Pennaril(1)"

echo "manual pages: $(echo "$commands" | wc -l) commands checked; $failures failed"
[ "$failures" -eq 0 ]
