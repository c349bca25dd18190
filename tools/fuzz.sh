#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, replays every file of fuzz/corpus and
# fuzz/regressions once, then fuzzes each target for SECONDS (default 30).
# New inputs go to a scratch folder, so the corpora in the repository stay as
# they are; an input that fails is left as printed, to be kept in
# fuzz/regressions/TARGET/.
#
#   bash tools/fuzz.sh [SECONDS] [TARGET...]
#   bash tools/fuzz.sh --merge [SECONDS] [--runs N] [TARGET...]
#
# With --merge, what each target finds is merged into fuzz/corpus/TARGET
# once it has run: only the new inputs that reach code or values the corpus
# does not yet reach are added, the smallest of those that reach the same
# (libFuzzer's -merge=1). --runs N ends each target's run after N inputs, or
# after SECONDS if that comes first (no time limit when only --runs is given).
# TARGET names a target without its fuzz_ prefix; all targets by default.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(load_save editing_session script_check tables line_list block_in_file block_into_script route_output number_text command_values route_diff)

usage() {
  echo "usage: bash tools/fuzz.sh [--merge] [SECONDS] [--runs N] [TARGET...]" >&2
  echo "targets: ${targets[*]}" >&2
  exit 2
}

merge=false
seconds=""
runs=""
chosen=()
while [ $# -gt 0 ]; do
  case "$1" in
    --merge) merge=true ;;
    --runs)
      [ $# -ge 2 ] && [[ "$2" =~ ^[1-9][0-9]*$ ]] || usage
      runs=$2
      shift
      ;;
    -h | --help) usage ;;
    *)
      if [[ "$1" =~ ^[0-9]+$ ]] && [ -z "$seconds" ] && [ ${#chosen[@]} -eq 0 ]; then
        seconds=$1
      elif [[ " ${targets[*]} " == *" $1 "* ]]; then
        chosen+=("$1")
      else
        echo "unknown target or option: $1" >&2
        usage
      fi
      ;;
  esac
  shift
done
if [ -z "$seconds" ]; then
  if [ -n "$runs" ]; then seconds=0; else seconds=30; fi
fi
[ ${#chosen[@]} -gt 0 ] || chosen=("${targets[@]}")

source tools/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"

cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPENNARIL_FUZZ=ON -DPENNARIL_WINDOW=OFF -DPENNARIL_BENCH=OFF >/dev/null
cmake --build build/fuzz -j"$(nproc)" --target "${chosen[@]/#/fuzz_}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
shopt -s nullglob
limits=(-max_total_time="$seconds")
[ -z "$runs" ] || limits+=(-runs="$runs")
for target in "${chosen[@]}"; do
  binary=build/fuzz/fuzz/fuzz_$target
  kept=(fuzz/corpus/"$target"/* fuzz/regressions/"$target"/*)
  echo "== fuzz_$target: replaying ${#kept[@]} kept inputs"
  "$binary" "${kept[@]}" 2>"$scratch/replay.log" || { cat "$scratch/replay.log"; exit 1; }
  if [ -n "$runs" ] && [ "$seconds" -gt 0 ]; then
    echo "== fuzz_$target: fuzzing for $runs inputs or $seconds seconds, whichever ends first"
  elif [ -n "$runs" ]; then
    echo "== fuzz_$target: fuzzing for $runs inputs"
  else
    echo "== fuzz_$target: fuzzing for $seconds seconds"
  fi
  mkdir -p "$scratch/$target" "$scratch/failed" "fuzz/corpus/$target"
  "$binary" "${limits[@]}" -max_len=4096 -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$PWD/build/fuzz/failed-$target-" \
    "$scratch/$target" "fuzz/corpus/$target" 2>"$scratch/fuzz.log" ||
    { tail -n 60 "$scratch/fuzz.log"; exit 1; }
  grep -E "stat::number_of_executed_units|Done" "$scratch/fuzz.log" | tail -n 2
  if $merge; then
    before=(fuzz/corpus/"$target"/*)
    "$binary" -merge=1 -max_len=4096 -timeout=20 -rss_limit_mb=2048 \
      -artifact_prefix="$PWD/build/fuzz/failed-$target-" \
      "fuzz/corpus/$target" "$scratch/$target" 2>"$scratch/merge.log" ||
      { tail -n 60 "$scratch/merge.log"; exit 1; }
    after=(fuzz/corpus/"$target"/*)
    found=("$scratch/$target"/*)
    echo "== fuzz_$target: merged $((${#after[@]} - ${#before[@]})) of the ${#found[@]} inputs" \
      "the run kept into fuzz/corpus/$target (now ${#after[@]} files)"
    grep -E "MERGE-OUTER: [0-9]+ new files" "$scratch/merge.log" || true
  fi
done
