#!/usr/bin/env bash
# Peak memory and time of `pennaril-cli import` on tables that grow: a
# well-formed CSV of as many rows as a block takes, and hostile ones (one row of 100 million
# commas, one row of a 100 MB field, a JSON array of a million checkpoints).
# Each run prints its exit code, its wall time and its peak resident memory
# beside the table's size, so that a row refused early shows as a small peak.
#
#   bench/import-peak-memory.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PENNARIL_BUILD:-build/release}
cli="$PWD/$build/cli/pennaril-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (/usr/bin/time)" >&2; exit 1; }

script="$work/script.txt"
"$cli" new -m 1 -o "$script" >/dev/null

python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
with open(f"{work}/rows.csv", "w") as f:
    f.write("x,y,z\n")
    for i in range(900):  # as many as a block has room for
        f.write(f"{i}.5,{-i},{i % 97}\n")
with open(f"{work}/commas.csv", "w") as f:
    f.write("x,y,z\n")
    f.write("," * 100_000_000 + "\n")
with open(f"{work}/field.csv", "w") as f:
    f.write("x,y,z\n1,2,\"")
    f.write("5" * 100_000_000 + "\"\n")
with open(f"{work}/many.json", "w") as f:
    f.write('{"checkpoints":[')
    f.write(",".join('{"x":1,"y":2,"z":3}' for _ in range(1_000_000)))
    f.write("]}\n")
PY

printf '%-12s %10s %6s %9s %11s\n' table "size MiB" exit "seconds" "peak MiB"
for table in rows.csv commas.csv field.csv many.json; do
  file="$work/$table"
  set +e
  /usr/bin/time -f "%e %M" -o "$work/measure" \
    "$cli" import "$script" -m 1 --from "$file" -o "$work/out.txt" >/dev/null 2>"$work/err"
  code=$?
  set -e
  read -r seconds kib < <(tail -n 1 "$work/measure")
  python3 -c "import os,sys; print(f'{sys.argv[1]:<12} {os.path.getsize(sys.argv[2])/1048576:10.1f} {sys.argv[3]:>6} {float(sys.argv[4]):9.2f} {int(sys.argv[5])/1024:11.1f}')" \
    "$table" "$file" "$code" "$seconds" "$kib"
  [ "$code" -eq 0 ] || sed 's/^/    /' "$work/err" | head -c 300
done
