#!/bin/sh
# Instructions per key in the find box, from the key event to the painted list (callgrind counts
# TypeAndPaint alone), with the built-in catalogue, the shipped one and a data file of 1,000
# categories of 100 units with a names file beside it (a symbol and a plural for each unit); then
# the milliseconds of each key without callgrind, the median of several fresh runs, and of the
# opening of the box (Ctrl+F, names gathered and folded).
#
#   bench/find_box_instructions.sh [build/bench/find_box_bench] [shipped Scalvane.Dat]
#
# FIND_BENCH_RUNS sets the number of timed runs (7); FIND_BENCH_PLATFORM=xcb times them on the
# X display of DISPLAY (Xvfb with a window manager, say), the list painted and sent to the server.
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
runs=${FIND_BENCH_RUNS:-7}
for catalogue in none "$shipped" "$work/big.dat"; do
    file=$catalogue
    [ "$catalogue" = none ] && file=""
    set --
    for t in $texts; do set -- "$@" "$(echo "$t" | tr _ ' ')"; done
    keys=0
    for t in "$@"; do keys=$((keys + ${#t})); done
    # Instructions: every key dumped on its own, so that the dearest key is seen as well.
    rm -f "$work"/out*
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --collect-atstart=no --toggle-collect=TypeAndPaint \
        --dump-after=TypeAndPaint --callgrind-out-file="$work/out" "$bench" ${file:+"$file"} "$@" >/dev/null 2>"$work/log"
    for out in "$work"/out.*; do
        callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}'
    done >"$work/ir"
    echo "== $(basename "${file:-built-in}"): $keys keys, $(awk '{s += $1; if ($1 > m) m = $1} END {printf "%d instructions a key on average, %d the dearest", s / NR, m}' "$work/ir")"
    # Time: the same keys in $runs fresh processes (each one's first key as cold as a user's).
    for run in $(seq "$runs"); do
        QT_QPA_PLATFORM=${FIND_BENCH_PLATFORM:-offscreen} "$bench" --keys ${file:+"$file"} "$@" 2>/dev/null
    done >"$work/times"
    python3 - "$work/times" "$runs" "$@" <<'PY'
import re, statistics, sys
lines = open(sys.argv[1]).read().splitlines()
runs, texts = int(sys.argv[2]), sys.argv[3:]
opens = [float(m.group(1)) for m in (re.match(r"open \(Ctrl\+F\)\s+([\d.]+) ms", l) for l in lines) if m]
reopens = [float(m.group(1)) for m in (re.match(r"reopen \(Ctrl\+F\)\s+([\d.]+) ms", l) for l in lines) if m]
keys = [float(m.group(1)) for m in (re.match(r"\s+'.' +([\d.]+) ms", l) for l in lines) if m]
names = ["%s '%s'" % (repr(t), c) for t in texts for c in t]
per = [keys[i::len(names)] for i in range(len(names))]
medians = [statistics.median(p) for p in per]
worst = max(range(len(names)), key=lambda i: medians[i])
print("open %.2f ms, again %.2f ms; a key %.2f ms on average; the slowest key, %s, %.2f ms (median of %d runs; %.2f at most)" % (
    statistics.median(opens), statistics.median(reopens), statistics.mean(medians), names[worst], medians[worst], runs,
    max(per[worst])))
for t in texts:
    at = sum(len(x) for x in texts[:texts.index(t)])
    print("  %-12s %s" % (repr(t), " ".join("%.2f" % m for m in medians[at:at + len(t)])))
PY
done
