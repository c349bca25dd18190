#!/usr/bin/env bash
# Whole-process time of `pennaril-cli set` on generated scripts of about a
# million lines (UTF-8 with non-ASCII lines, UTF-16 LE, UTF-8 with LF line
# ends), paired in one hyperfine run with `cp` followed by `sync` of the copy
# (saving syncs the file, so the fair floor does too) and with the same edit
# as a plain Python script; then the peak memory of each, and the window's
# open (load, cut out, list) of the UTF-8 file. Prints times and ratios.
#
#   bench/cli-set-vs-cp.sh [BASELINE-BUILD]
#
# BASELINE-BUILD, a release build of an older version, adds its pennaril-cli
# and pennaril-open-once to the same runs, for before/after comparisons.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PENNARIL_BUILD:-build/release}
baseline=${1:-}
runs=${PENNARIL_BENCH_RUNS:-15}
source tools/ensure-packages.sh
ensure_packages "${BENCH_PACKAGES[@]}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cli="$PWD/$build/cli/pennaril-cli"
open_once="$PWD/$build/bench/pennaril-open-once"
edit=(-m 10 -c 700 --x -12,5)

# Runs hyperfine on the given commands and prints each one's mean wall and
# CPU time as a ratio to the first command's.
compare() {
  local name=$1
  shift
  hyperfine --warmup 2 --runs "$runs" --export-json "$work/$name.json" "$@" >/dev/null
  python3 - "$work/$name.json" "$name" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
floor = results[0]
print(f"\n{sys.argv[2]}")
for r in results:
    cpu = r["user"] + r["system"]
    floor_cpu = floor["user"] + floor["system"]
    print(f"  {r['mean'] * 1000:8.1f} ms wall ({r['mean'] / floor['mean']:5.2f}x)"
          f"  {cpu * 1000:8.1f} ms CPU ({cpu / floor_cpu:5.2f}x)  {r['command']}")
PY
}

# Peak resident memory of one run, in MiB, and as a share of the file's size.
peak() {
  local file=$1
  shift
  /usr/bin/time -f "%M" -o "$work/peak" "$@" >/dev/null
  python3 -c "import os,sys; kib=int(open('$work/peak').read().split()[-1]); \
mib=os.path.getsize('$file')/1048576; print(f'  peak {kib/1024:7.1f} MiB ({kib/1024/mib:4.2f}x file)  ' + sys.argv[1])" "$*"
}

for kind in "utf8 crlf" "utf16le crlf" "utf8 lf"; do
  set -- $kind
  file="$work/script-$1-$2.txt"
  python3 bench/make_script.py "$file" "$1" "$2"
  commands=("cp $file $work/copy.txt && sync $work/copy.txt"
    "$cli set $file ${edit[*]} -o $work/edited.txt"
    "python3 bench/python_set.py $file 10 700 -12,5 $work/python.txt")
  [ -n "$baseline" ] && commands+=("$baseline/cli/pennaril-cli set $file ${edit[*]} -o $work/old.txt")
  compare "set-$1-$2 ($(du -m "$file" | cut -f1) MB)" "${commands[@]}"
  cmp "$work/edited.txt" "$work/python.txt" || { echo "pennaril-cli and Python disagree"; exit 1; }
  peak "$file" "$cli" set "$file" "${edit[@]}" -o "$work/edited.txt"
  peak "$file" python3 bench/python_set.py "$file" 10 700 -12,5 "$work/python.txt"
done

# The window's open of the UTF-8 file: load, cut out the tenth mission, list it.
file="$work/script-utf8-crlf.txt"
python3 bench/make_script.py "$file" utf8 crlf
if [ -n "$baseline" ]; then
  compare "open-utf8 (baseline first)" "$baseline/bench/pennaril-open-once $file" "$open_once $file"
else
  compare "open-utf8" "$open_once $file"
fi
peak "$file" "$open_once" "$file"
