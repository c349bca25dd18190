#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, replays every file of fuzz/corpus and
# fuzz/regressions once, then fuzzes each target for SECONDS (default 30).
# New inputs go to a scratch folder, so the corpora in the repository stay as
# they are; an input that fails is left as printed, to be kept in
# fuzz/regressions/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
source tools/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"

targets=(load_save editing_session script_check tables line_list block_in_file route_output number_text command_values)
cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPENNARIL_FUZZ=ON -DPENNARIL_WINDOW=OFF -DPENNARIL_BENCH=OFF >/dev/null
cmake --build build/fuzz -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
shopt -s nullglob
for target in "${targets[@]}"; do
  binary=build/fuzz/fuzz/fuzz_$target
  kept=(fuzz/corpus/"$target"/* fuzz/regressions/"$target"/*)
  echo "== fuzz_$target: replaying ${#kept[@]} kept inputs"
  "$binary" "${kept[@]}" 2>"$scratch/replay.log" || { cat "$scratch/replay.log"; exit 1; }
  echo "== fuzz_$target: fuzzing for $seconds seconds"
  mkdir -p "$scratch/$target" "$scratch/failed"
  "$binary" -max_total_time="$seconds" -max_len=4096 -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$PWD/build/fuzz/failed-$target-" \
    "$scratch/$target" "fuzz/corpus/$target" 2>"$scratch/fuzz.log" ||
    { tail -n 60 "$scratch/fuzz.log"; exit 1; }
  grep -E "stat::number_of_executed_units|Done" "$scratch/fuzz.log" | tail -n 2
done
