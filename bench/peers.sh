#!/usr/bin/env bash
# The summation loop s = 1 + 2 + ... + N in scalvane-cli and in other interpreters, timed at two
# sizes so that start-up cancels out: ns per iteration = (t(N2) - t(N1)) / (N2 - N1), per round.
# Runs are interleaved over several rounds; prints median and range and each one's ratio to
# scalvane-cli.
#   bench/peers.sh [path/to/scalvane-cli]      (or SCALVANE_CLI=...; ROUNDS=5 by default)
set -euo pipefail

cli=${1:-${SCALVANE_CLI:-build/bin/scalvane-cli}}
rounds=${ROUNDS:-5}
if [ ! -x "$cli" ]; then
  echo "peers.sh: no scalvane-cli at $cli (pass its path or set SCALVANE_CLI)" >&2
  exit 2
fi

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
need=()
command -v lua5.4 >/dev/null || need+=(lua5.4)
command -v luajit >/dev/null || need+=(luajit)
command -v bc >/dev/null || need+=(bc)
command -v gawk >/dev/null || need+=(gawk)
command -v python3 >/dev/null || need+=(python3)
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null 2>&1 ||
    { as_root apt-get update -qq && as_root apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null; }
fi

# One command per tool; each prints the sum for N given as $1.
run_scalvane() { "$cli" --no-data-file eval --no-constants -e "$(printf 's = 0\nfor (i = 1\ni < %d\ni = i + 1)\ns = s + i' $(($1 + 1)))"; }
run_python() { python3 -c "$(printf 's = 0\ni = 1\nwhile i <= %d:\n    s += i\n    i += 1\nprint(s)' "$1")"; }
run_lua() { lua5.4 -e "s = 0 i = 1 while i <= $1 do s = s + i i = i + 1 end print(s)"; }
run_lua_local() { lua5.4 -e "local s, i = 0, 1 while i <= $1 do s = s + i i = i + 1 end print(s)"; }
# The fastest interpreter we know of, with its compiler switched off: an interpreter against ours.
run_luajit_local() { luajit -joff -e "local s, i = 0, 1 while i <= $1 do s = s + i i = i + 1 end print(s)"; }
run_awk() { gawk "BEGIN { s = 0; i = 1; while (i <= $1) { s += i; i++ }; print s }"; }
run_bc() { echo "s = 0; i = 1; while (i <= $1) { s += i; i += 1 }; s" | bc; }

tools=(scalvane luajit_local python lua lua_local awk bc)
declare -A label=([scalvane]="scalvane-cli" [luajit_local]="luajit -joff (locals)" [python]="python3"
                  [lua]="lua5.4" [lua_local]="lua5.4 (locals)" [awk]="gawk" [bc]="bc")
declare -A small=() large=()
for t in "${tools[@]}"; do small[$t]=1000000; large[$t]=10000000; done
small[bc]=100000; large[bc]=1000000

now() { date +%s%N; }
check() {  # tool, N, output: the sum must be right (scalvane prints it as "%g")
  python3 - "$1" "$2" "$3" <<'PY'
import sys
tool, n, out = sys.argv[1], int(sys.argv[2]), sys.argv[3].strip()
want = n * (n + 1) // 2
if abs(float(out) - want) > want * 1e-5:
    sys.exit(f"{tool}: wrong sum {out!r} for N={n}, expected {want}")
PY
}

declare -A samples=()
for ((r = 1; r <= rounds; ++r)); do
  for t in "${tools[@]}"; do
    declare -A elapsed=()
    for n in "${small[$t]}" "${large[$t]}"; do
      start=$(now)
      out=$("run_$t" "$n")
      end=$(now)
      [ "$r" -eq 1 ] && check "$t" "$n" "$out"
      elapsed[$n]=$((end - start))
    done
    ns=$(python3 -c "print(($((elapsed[${large[$t]}])) - $((elapsed[${small[$t]}]))) / (${large[$t]} - ${small[$t]}))")
    samples[$t]+="$ns "
  done
  echo "round $r of $rounds done" >&2
done

python3 - "$rounds" <<PY
import statistics
rows = {
$(for t in "${tools[@]}"; do echo "    \"${label[$t]}\": [${samples[$t]// /, }],"; done)
}
sizes = {
$(for t in "${tools[@]}"; do echo "    \"${label[$t]}\": \"${small[$t]} / ${large[$t]}\","; done)
}
base = statistics.median(rows["scalvane-cli"])
print(f"{'tool':22} {'N1 / N2':>20} {'ns/iter median':>15} {'range':>20} {'vs scalvane-cli':>16}")
for name, values in rows.items():
    med = statistics.median(values)
    print(f"{name:22} {sizes[name]:>20} {med:15.2f} {min(values):9.2f} - {max(values):8.2f} {med / base:15.2f}x")
PY
