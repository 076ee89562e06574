#!/usr/bin/env bash
# Instructions per iteration of two loops, counted by callgrind: the difference between runs of
# 1,000,000 and 2,000,000 iterations cancels start-up and parsing. Repeatable where timings on a
# shared machine are not.
#   summation: s = s + i, the loop test and the step, nothing else
#   mixed:     an indexed variable, a conditional and a function call in the body
#   bench/loop_instructions.sh [path/to/scalvane-cli]
set -euo pipefail
cli=${1:-build/bin/scalvane-cli}
command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 2; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
summation() { printf 's = 0\nfor (i = 1\ni < %d\ni = i + 1)\ns = s + i\n' "$(($1 + 1))"; }
mixed() {
    printf 's = 0\nk = 0\nfor (i = 1\ni < %d\ni = i + 1)\n' "$(($1 + 1))"
    printf 'k = k < 31 ? k + 1 : 0\nx(k) = x(k) + sqrt(i)\ns = s + x(k)\n'
}
count() {  # loop, iterations
    "$1" "$2" > "$dir/script"
    valgrind --tool=callgrind --callgrind-out-file="$dir/out" "$cli" --no-data-file eval --no-constants "$dir/script" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
for loop in summation mixed; do
    small=$(count "$loop" 1000000)
    large=$(count "$loop" 2000000)
    echo "$loop: instructions per loop iteration: $(( (large - small) / 1000000 ))"
done
