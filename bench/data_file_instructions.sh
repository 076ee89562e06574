#!/usr/bin/env bash
# Instructions (callgrind) of one catalogue load with a generated data file of N categories of 50
# units (1014 fills the table): the first load of units_bench's BM_LoadCatalogue, so the table
# starts empty.
#   bench/data_file_instructions.sh [path/to/units_bench] [N]
set -euo pipefail
bench=${1:-build/bench/units_bench}
count=${2:-1014}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$dir/out" '--toggle-collect=UnitsPanel::LoadCatalogue*' \
  "$bench" "--benchmark_filter=BM_LoadCatalogue/$count\$" --benchmark_min_time=0.000001 2>"$dir/err" >/dev/null
grep -q 'Collected' "$dir/err" || { cat "$dir/err" >&2; exit 1; }
printf 'one load of %s categories: %s instructions\n' "$count" "$(sed -n 's/.*Collected : //p' "$dir/err")"
