#!/usr/bin/env bash
# Name lookup with many names, through the command line tool: a script of 40,000 distinct names,
# and a data file of 100,000 constants whose constants text runs ahead of a one-line script.
# Prints wall-clock seconds and peak memory of each run; the catalogue is loaded once per run, so
# the difference between three evaluations and one is two evaluations' worth.
#   bench/symbol_table_bench.sh [path/to/scalvane-cli] [names] [constants]
set -euo pipefail
cli=$(realpath "${1:-build/bin/scalvane-cli}")
names=${2:-40000}
constants=${3:-100000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# One assignment per name, then the sum of the first and the last.
awk -v n="$names" 'BEGIN { for (i = 1; i <= n; ++i) printf "v%d = %d\n", i, i; printf "v1 + v%d\n", n }' \
    > "$dir/names.txt"
# Constants categories of 1,000 each (a category counts its constants in 16 bits); continuation
# lines keep each line of the file short.
awk -v n="$constants" 'BEGIN {
    for (i = 1; i <= n; ++i) {
        if (i % 1000 == 1) printf "1;Many %d;Heading\n", i;
        printf ";k%d=%d\n", i, i;
    }
}' > "$dir/Scalvane.Dat"

run() {  # label, expected output, command...
    local label=$1 expected=$2
    shift 2
    local start end out
    start=$(date +%s.%N)
    out=$(/usr/bin/time -f '%M' -o "$dir/rss" "$@" 2>/dev/null)
    end=$(date +%s.%N)
    [[ $out == "$expected" ]] || { echo "$label: unexpected output '$out' (want $expected)" >&2; exit 1; }
    printf '%-44s %8.2f s  %7d KB peak\n' "$label" "$(echo "$end - $start" | bc)" "$(cat "$dir/rss")"
}
run "$names distinct names in one script" "$((names + 1))" "$cli" eval --no-constants "$dir/names.txt"
(cd "$dir" && run "data file of $constants constants, one eval" "$((constants + 1))" \
    "$cli" eval -e "k1 + k$constants")
# Two more evaluations: the difference is what each evaluation costs once the catalogue is loaded.
(cd "$dir" && run "data file of $constants constants, three evals" "$((constants + 1))
$((constants + 1))
$((constants + 1))" "$cli" eval -e "k1 + k$constants" -e "k1 + k$constants" -e "k1 + k$constants")
