#!/usr/bin/env bash
# Memory and time of long scripts in scalvane-cli, side by side with lua5.4 running the same
# statements. Peak RSS and minor page faults come from /usr/bin/time -v; wall time per line is
# (t(N2 lines) - t(N1 lines)) / (N2 - N1), so that start-up cancels out, as the median over
# interleaved rounds. Cases:
#   straight   a 50,000-line script of assignments, in scalvane-cli and in lua5.4
#   limit      the same kind of lines up to the 4 MiB script limit, against start-up RSS + 4 x size
#   distinct   a script assigning 50,000 distinct variables, in scalvane-cli and in lua5.4
#   sum        one 4 MiB expression 1+1+...+1, in scalvane-cli and in lua5.4 (print(1+1+...+1)), and
#              for comparison 1+2+3+... of the same size, whose literals are all different
#   bench/script_memory.sh [path/to/scalvane-cli]      (or SCALVANE_CLI=...; ROUNDS=5 by default)
set -euo pipefail

cli=${1:-${SCALVANE_CLI:-build/tools/scalvane-cli}}
rounds=${ROUNDS:-5}
lines=${LINES_LARGE:-50000}
small_lines=${LINES_SMALL:-5000}
limit=$((4 << 20))
[ -x "$cli" ] || { echo "script_memory.sh: no scalvane-cli at $cli (pass its path or set SCALVANE_CLI)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "script_memory.sh: /usr/bin/time is needed (apt-get install time)" >&2; exit 2; }
command -v lua5.4 >/dev/null || { echo "script_memory.sh: lua5.4 is needed (apt-get install lua5.4)" >&2; exit 2; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# LANG LINES [BYTES]: the script on standard output. Fifty variables are set first; every further
# line assigns one of them from five others through 22 nodes, with coefficients that
# keep every value bounded. With BYTES, lines are added while the text stays within that size.
generate() {
    python3 - "$@" <<'PY'
import random, sys
lang, count = sys.argv[1], int(sys.argv[2])
budget = int(sys.argv[3]) if len(sys.argv) > 3 else None
rng = random.Random(20)
out, size = [], 0
if lang == "lua":
    out.append("sin, sqrt, abs = math.sin, math.sqrt, math.abs")
    size += len(out[-1]) + 1
def add(line):
    global size
    if budget is not None and size + len(line) + 1 > budget:
        return False
    out.append(line)
    size += len(line) + 1
    return True
for k in range(1, 51):
    add(f"x{k} = {k}")
n = 50
while budget is not None or n < count:
    a, b, d, g, h, k = (rng.randint(1, 50) for _ in range(6))
    c = rng.choice(("0.3", "0.7", "1.1"))
    e = rng.randint(2, 9)
    f = rng.randint(1, 9)
    line = f"x{a} = (x{b}*{c} + x{d}/{e} - {f})*0.5 + sin(x{g}) - sqrt(abs(x{h})) + x{k}/9"
    if not add(line):
        break
    n += 1
if lang == "lua":
    out.append(f"print(x{a})")
sys.stdout.write("\n".join(out) + "\n")
PY
}

# One 4 MiB expression "1+1+...+1".
python3 -c "import sys; n = ($limit - 1) // 2; sys.stdout.write('1' + '+1' * n)" >"$dir/sum.txt"
python3 - "$limit" >"$dir/series.txt" <<'PY'
import sys
limit, parts, size, k = int(sys.argv[1]), [], 0, 1
while size + len(str(k)) + 1 <= limit:
    parts.append(str(k))
    size += len(parts[-1]) + 1
    k += 1
sys.stdout.write("+".join(parts))
PY
generate scalvane "$lines" >"$dir/large.txt"
generate scalvane "$small_lines" >"$dir/small.txt"
generate lua "$lines" >"$dir/large.lua"
generate lua "$small_lines" >"$dir/small.lua"
generate scalvane 0 "$limit" >"$dir/limit.txt"
python3 -c "import sys; sys.stdout.write(''.join(f'v{k} = {k}\\n' for k in range(1, $lines + 1)))" >"$dir/distinct.txt"
{ cat "$dir/distinct.txt"; echo "print(v$lines)"; } >"$dir/distinct.lua"
{ printf 'print('; cat "$dir/sum.txt"; echo ')'; } >"$dir/sum.lua"
echo 1 >"$dir/one.txt"

scalvane_cmd=("$cli" --no-data-file eval --no-constants)
lua_cmd=(lua5.4)
run_scalvane() { "${scalvane_cmd[@]}" "$1"; }
run_lua() { "${lua_cmd[@]}" "$1"; }

# The results must agree: scalvane-cli prints the last line's value.
s=$(run_scalvane "$dir/large.txt")
l=$(run_lua "$dir/large.lua")
python3 -c "import sys; a, b = float('$s'), float('$l'); sys.exit(0 if abs(a - b) <= 1e-5 * max(1, abs(b)) else f'results differ: scalvane {a}, lua {b}')"

# TOOL FILE: "peak_kB minor_faults" of one run.
measure() {
    local -n cmd="$1_cmd"
    /usr/bin/time -v -o "$dir/time" "${cmd[@]}" "$2" >/dev/null 2>&1 || true
    python3 - "$dir/time" <<'PY'
import sys
fields = dict(line.strip().rsplit(": ", 1) for line in open(sys.argv[1]) if ": " in line)
print(fields["Maximum resident set size (kbytes)"], next(v for k, v in fields.items() if k.startswith("Minor")))
PY
}

now() { date +%s%N; }
declare -A per_line=() rss=() faults=()
for ((r = 1; r <= rounds; ++r)); do
    for t in scalvane lua; do
        ext=txt; [ "$t" = lua ] && ext=lua
        start=$(now); "run_$t" "$dir/small.$ext" >/dev/null; mid=$(now)
        "run_$t" "$dir/large.$ext" >/dev/null; end=$(now)
        per_line[$t]+="$(( ((end - mid) - (mid - start)) / (lines - small_lines) )) "
    done
    for c in scalvane:one.txt scalvane:large.txt lua:large.lua scalvane:limit.txt scalvane:sum.txt scalvane:series.txt \
             scalvane:distinct.txt lua:distinct.lua lua:sum.lua; do
        read -r kb pf < <(measure "${c%%:*}" "$dir/${c#*:}")
        rss[$c]+="$kb "
        faults[$c]+="$pf "
    done
    echo "round $r of $rounds done" >&2
done

python3 - "$lines" "$(stat -c %s "$dir/limit.txt")" "$(stat -c %s "$dir/sum.txt")" "$(stat -c %s "$dir/series.txt")" <<PY
import statistics, sys
lines, limit_bytes, sum_bytes, series_bytes = (int(a) for a in sys.argv[1:5])
med = lambda s: statistics.median(int(x) for x in s.split())
per_line = {"scalvane": med("${per_line[scalvane]}"), "lua": med("${per_line[lua]}")}
rss = {k: med(v) for k, v in {"start": "${rss[scalvane:one.txt]}", "large": "${rss[scalvane:large.txt]}",
       "lua": "${rss[lua:large.lua]}", "limit": "${rss[scalvane:limit.txt]}", "sum": "${rss[scalvane:sum.txt]}",
       "series": "${rss[scalvane:series.txt]}", "distinct": "${rss[scalvane:distinct.txt]}",
       "lua_distinct": "${rss[lua:distinct.lua]}", "lua_sum": "${rss[lua:sum.lua]}"}.items()}
faults = {k: med(v) for k, v in {"large": "${faults[scalvane:large.txt]}", "lua": "${faults[lua:large.lua]}",
          "sum": "${faults[scalvane:sum.txt]}"}.items()}
mb = lambda kb: f"{kb / 1024:.1f} MB"
print(f"{lines}-line script, wall time per line (median of $rounds):")
print(f"  scalvane-cli {per_line['scalvane'] / 1000:.2f} us   lua5.4 {per_line['lua'] / 1000:.2f} us"
      f"   ratio {per_line['scalvane'] / per_line['lua']:.2f}")
print(f"{lines}-line script, peak RSS: scalvane-cli {mb(rss['large'])} ({faults['large']} minor faults)"
      f"   lua5.4 {mb(rss['lua'])} ({faults['lua']} minor faults)   target 24 MB")
print(f"start-up RSS (a one-line script): {mb(rss['start'])}")
bound = rss["start"] + 4 * limit_bytes / 1024
print(f"script at the limit ({limit_bytes} bytes): {mb(rss['limit'])}   target {mb(bound)} (start-up + 4 x size)")
print(f"{lines} distinct variables, peak RSS: scalvane-cli {mb(rss['distinct'])}   lua5.4 {mb(rss['lua_distinct'])}")
print(f"one {sum_bytes}-byte expression 1+1+...: {mb(rss['sum'])} ({faults['sum']} minor faults,"
      f" {(rss['sum'] - rss['start']) * 1024 / sum_bytes:.1f} bytes per input byte above start-up)"
      f"   lua5.4 {mb(rss['lua_sum'])}")
print(f"one {series_bytes}-byte expression 1+2+3+...: {mb(rss['series'])}"
      f" ({(rss['series'] - rss['start']) * 1024 / series_bytes:.0f} bytes per input byte above start-up)")
PY
