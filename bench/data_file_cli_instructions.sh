#!/usr/bin/env bash
# Instructions (callgrind, the whole process) of 'scalvane-cli --data-file F data-file' with a
# generated data file of N categories of U units, at two sizes, so that what the catalogue load
# costs per category shows whether it grows linearly. Also writes the data file for the start-up
# probe: with KEEP=PATH the larger file is kept there
# (bench/startup/startup_bench.py --instructions --data-file PATH).
#   bench/data_file_cli_instructions.sh [path/to/scalvane-cli] [U] [N1] [N2]
set -euo pipefail
cli=${1:-build/bin/scalvane-cli}
units=${2:-10}
small=${3:-100}
large=${4:-1000}
command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 2; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
generate() {  # categories, file
    python3 - "$1" "$units" >"$2" <<'PY'
import sys
categories, units = int(sys.argv[1]), int(sys.argv[2])
for c in range(categories):
    row = "".join(("*" if u == units // 2 else "") + f"unit {u}=2.54*12*{u + 1};" for u in range(units))
    sys.stdout.write(f"2;Generated {c};{row}\n")
PY
}
count() {  # data file
    valgrind --tool=callgrind --callgrind-out-file="$dir/out" "$cli" --data-file "$1" data-file 2>&1 >"$dir/listing" |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
for n in "$small" "$large"; do
    generate "$n" "$dir/$n.dat"
    printf '%s categories of %s units: %s instructions\n' "$n" "$units" "$(count "$dir/$n.dat")"
done
if [ -n "${KEEP:-}" ]; then cp "$dir/$large.dat" "$KEEP"; fi
