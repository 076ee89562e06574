#!/usr/bin/env bash
# Instructions for one parse and evaluation of a one-line text, counted by callgrind: the
# difference between 2,000 and 1,000 runs cancels start-up. Repeatable where timings on a shared
# machine are not.
#   bench/one_line_instructions.sh [path/to/one_line_probe] [TEXT]
set -euo pipefail
probe=${1:-build/bench/one_line_probe}
text=${2:-'2*sin(pi/4)+sqrt(2)^2-1e3k/5'}
command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 2; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
count() {
    valgrind --tool=callgrind --callgrind-out-file="$dir/out" "$probe" "$1" "$text" 2>&1 >"$dir/value" |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
small=$(count 1000)
large=$(count 2000)
echo "value: $(cat "$dir/value")"
echo "instructions per parse and evaluation: $(( (large - small) / 1000 ))"
