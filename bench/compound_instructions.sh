#!/usr/bin/env bash
# Instructions of a compound request against a simple conversion, counted by callgrind over the
# shipped catalogue. Two measures:
#  - the command: scalvane-cli convert mile km 1 against convert "9.81 kg*m/s^2 to lbf", each a
#    whole process (start, catalogue, names, answer), as a person runs them; the compound request
#    may cost at most twice the simple one, or the script fails;
#  - one request more in a running program (compound_probe): the difference between 200 and 100
#    runs, the catalogue loaded once; a compound request builds its reader afresh each time.
#   bench/compound_instructions.sh [build folder] [REQUEST]
set -euo pipefail
build=${1:-build}
request=${2:-'9.81 kg*m/s^2 to lbf'}
cli="$build/bin/scalvane-cli"
probe="$build/bench/compound_probe"
catalogue="$(dirname "$0")/../resources/catalogue/Scalvane.Dat"
command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 2; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
count() {
    valgrind --tool=callgrind --callgrind-out-file="$dir/out" "$@" 2>"$dir/err" >"$dir/value"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$dir/err"
}
simple=$(count "$cli" --data-file "$catalogue" convert mile km 1)
echo "convert mile km 1: $(cat "$dir/value"), $simple instructions"
compound=$(count "$cli" --data-file "$catalogue" convert "$request")
echo "convert \"$request\": $(cat "$dir/value"), $compound instructions"
ratio=$(awk -v a="$compound" -v b="$simple" 'BEGIN { printf "%.2f", a / b }')
echo "compound / simple, whole command: $ratio"
small=$(count "$probe" simple 100)
large=$(count "$probe" simple 200)
perSimple=$(( (large - small) / 100 ))
small=$(count "$probe" compound 100 "$request")
large=$(count "$probe" compound 200 "$request")
perCompound=$(( (large - small) / 100 ))
echo "one request more in a running program: simple $perSimple, compound $perCompound instructions ($(awk -v a="$perCompound" -v b="$perSimple" 'BEGIN { printf "%.2f", a / b }') times)"
awk -v r="$ratio" 'BEGIN { exit !(r <= 2) }' || { echo "a compound request costs more than twice a simple one" >&2; exit 1; }
