#!/bin/sh
# Instructions per key in the find box, from the key event to the painted list (callgrind counts
# TypeAndPaint alone), with the built-in catalogue, the shipped one and a data file of 1,000
# categories of 100 units with a names file beside it (a symbol and a plural for each unit); then
# the same runs' milliseconds without callgrind.
#
#   bench/find_box_instructions.sh [build/bench/find_box_bench] [shipped Scalvane.Dat]
set -eu
bench=${1:-build/bench/find_box_bench}
shipped=${2:-$(dirname "$0")/../resources/catalogue/Scalvane.Dat}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work/big.dat" "$work/big.Names" <<'PY'
import sys
words = ["metre", "mile", "gram", "second", "litre", "watt", "joule", "pascal", "newton", "kelvin"]
symbols = ["m", "mi", "g", "s", "L", "W", "J", "Pa", "N", "K"]
with open(sys.argv[1], "w") as data, open(sys.argv[2], "w") as names:
    for c in range(1000):
        units = ["%s%s%d=%d" % ("*" if u == 0 else "", words[u % 10], c * 100 + u, u + 1) for u in range(100)]
        data.write("2;Category %d;%s;\n" % (c, ";".join(units)))
        # Other names beside the data file, as a user's own: a symbol and a plural per unit.
        for u in range(100):
            n = c * 100 + u
            names.write("Category %d;%s%d;%s%d;%ss%d\n" % (c, words[u % 10], n, symbols[u % 10], n, words[u % 10], n))
PY
texts="m mile mi_to_km cup_to_ml 72_f_to_c zzq"
for catalogue in none "$shipped" "$work/big.dat"; do
    file=$catalogue
    [ "$catalogue" = none ] && file=""
    set --
    for t in $texts; do set -- "$@" "$(echo "$t" | tr _ ' ')"; done
    keys=0
    for t in "$@"; do keys=$((keys + ${#t})); done
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --collect-atstart=no --toggle-collect=TypeAndPaint \
        --callgrind-out-file="$work/out" "$bench" ${file:+"$file"} "$@" >/dev/null 2>"$work/log"
    ir=$(callgrind_annotate "$work/out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
    echo "== $(basename "${file:-built-in}"): $keys keys, $((ir / keys)) instructions a key"
    QT_QPA_PLATFORM=offscreen "$bench" ${file:+"$file"} "$@"
done
