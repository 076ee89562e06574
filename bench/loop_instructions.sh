#!/usr/bin/env bash
# Instructions per iteration of the summation loop, counted by callgrind: the difference between
# runs of 1,000,000 and 2,000,000 iterations cancels start-up and parsing. Repeatable where
# timings on a shared machine are not.
#   bench/loop_instructions.sh [path/to/scalvane-cli]
set -euo pipefail
cli=${1:-build/tools/scalvane-cli}
command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 2; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
count() {
    printf 's = 0\nfor (i = 1\ni < %d\ni = i + 1)\ns = s + i\n' "$(($1 + 1))" > "$dir/script"
    valgrind --tool=callgrind --callgrind-out-file="$dir/out" "$cli" --no-data-file eval --no-constants "$dir/script" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
small=$(count 1000000)
large=$(count 2000000)
echo "instructions per loop iteration: $(( (large - small) / 1000000 ))"
