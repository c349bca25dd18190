#!/usr/bin/env bash
# The completion for bash, run as bash runs it: the words typed so far in
# COMP_WORDS, the one being completed at COMP_CWORD, then what COMPREPLY offers.
#   test-bash-completion.sh PENNARIL-CLI COMPLETION-SCRIPT SAMPLE-SCRIPT
set -uo pipefail
cli=$(realpath "$1") script=$(realpath "$2") sample=$(realpath "$3")
failures=0 checks=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

bash -n "$script" || { echo "FAIL: $script is no bash script"; exit 1; }
# shellcheck source=/dev/null
source "$script"
complete -p pennaril-cli | grep -q -- '-F _pennaril_cli' || { echo "FAIL: not registered"; exit 1; }

# offers_for 'WORDS BEFORE' 'WORD' 'REPLY' ...: completing WORD (which may
# hold blanks and quotes) after the program and WORDS BEFORE offers exactly
# the REPLYs, in any order.
offers_for() {
  local -a before
  read -r -a before <<<"$1"
  COMP_WORDS=(pennaril-cli "${before[@]}" "$2")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  shift 2
  COMPREPLY=()
  _pennaril_cli
  local got expected
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort)
  expected=$(printf '%s\n' "$@" | sort)
  checks=$((checks + 1))
  if [ "$got" != "$expected" ]; then
    echo "FAIL: ${COMP_WORDS[*]@Q}"
    echo "  expected: $(echo "$expected" | paste -sd'|')"
    echo "  got:      $(echo "$got" | paste -sd'|')"
    failures=$((failures + 1))
  fi
}

# The commands, all of those the help names.
commands=$("$cli" --help | sed -n 's/^  pennaril-cli \([a-z-]*\) .*/\1/p')
# shellcheck disable=SC2086
offers_for "" "" $commands --help --version
offers_for "" "re" renumber reverse
offers_for "" "--v" --version

# Options of the command typed.
offers_for "list f" "-" -h --help -m --mission --format
offers_for "check f" "--s" --strict
offers_for "map f" "--c" --calibrate --clockwise

# The values of --format, of the command typed; of --plan; -c start.
offers_for "list f --format" "" table csv json
offers_for "missions f --format" "j" json
offers_for "check f --format" "" text json
offers_for "check f --format =" "t" text
offers_for "check f --format" "=" text json
offers_for "map f -m 1 --plan" "x" xy xz
offers_for "set f -m 1 -c" "" start
offers_for "set f -m 1 --x" ""

# Missions: 1 to 10 and the names, quoted where they hold a blank or an apostrophe.
offers_for "list f -m" "" 1 2 3 4 5 6 7 8 9 10 '"Cargo Haul"' '"Long Way Round"' \
  '"Getting Wood"' Docking "\"Pilgrim's Progress\"" '"Donut Dash"' '"Get it Pumped"' \
  Drive-thru '"In the Drink"' '"Take Off"'
offers_for "list f -m" "1" 1 10
offers_for "list f --mission" "P" "\"Pilgrim's Progress\""
offers_for "list f -m" "pil" "\"Pilgrim's Progress\""
offers_for "list f -m" "Get" '"Getting Wood"' '"Get it Pumped"'
offers_for "list f -m" "Dri" Drive-thru
offers_for "list f -m" "Doc" Docking
# Inside a quote already opened, the name goes on within it.
offers_for "list f -m" '"Pil' "Pilgrim's Progress"
offers_for "list f -m" "'Pil" "Pilgrim'\\''s Progress"
offers_for "list f -m" "'cargo" "Cargo Haul"
offers_for "list f -m" "x"

# Files for FILE, -o and --from, with their blanks kept.
mkdir "$scratch/files"
touch "$scratch/files/ten missions.txt" "$scratch/files/table.csv"
cd "$scratch/files" || exit 1
offers_for "list" "te" "ten missions.txt"
offers_for "import s -m 1 --from" "ta" table.csv
offers_for "set s -m 1 -c 1 --x 1 -o" "t" "table.csv" "ten missions.txt"

# Each mission the completion offers is taken by the tool as a mission.
for mission in "${_pennaril_cli_missions[@]}"; do
  checks=$((checks + 1))
  "$cli" list "$sample" -m "$mission" >/dev/null ||
    { echo "FAIL: the tool refuses -m \"$mission\""; failures=$((failures + 1)); }
done

echo "completion: $((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
