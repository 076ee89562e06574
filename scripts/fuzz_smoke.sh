#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and the sanitizers and runs each for a short while
# (60 s by default, all at once). Any crash, timeout, leak or sanitizer report fails the run;
# the input that caused it is kept in the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${SCALVANE_FUZZ_BUILD_DIR:-build-fuzz}
seconds=${SCALVANE_FUZZ_SECONDS:-60}
jobs=${SCALVANE_JOBS:-$(nproc)}
fuzzers=(fuzz_eval fuzz_data_file fuzz_calculator fuzz_help fuzz_interactive fuzz_unit_expression)

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSCALVANE_FUZZ=ON -DSCALVANE_SANITIZE=ON -DSCALVANE_BUILD_GUI=OFF -DSCALVANE_BUILD_TESTS=OFF \
    -DSCALVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target "${fuzzers[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for f in "${fuzzers[@]}"; do
  name=${f#fuzz_}
  work="$build/fuzz-run/$name"
  rm -rf "$work" && mkdir -p "$work/corpus" "$work/artifacts"
  cp fuzz/corpus/"$name"/* "$work/corpus/"
  dict=()
  [ -f "fuzz/$name.dict" ] && dict=("-dict=fuzz/$name.dict")
  # Long inputs are where faults hide: the seeds include pastes, lines and scripts of tens of
  # kilobytes, and -len_control=0 lets mutations reach the whole -max_len at once instead of
  # growing inputs a few bytes at a time.
  max_len=131072
  # One input may take at most 10 s: a loop bound of the fuzzing build keeps honest inputs far
  # below that, so a timeout is a finding.
  "$build/fuzz/$f" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" -len_control=0 \
      -artifact_prefix="$work/artifacts/" -print_final_stats=1 "${dict[@]}" "$work/corpus" \
      >"$work/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!fuzzers[@]}"; do
  f=${fuzzers[$i]}
  if wait "${pids[$i]}"; then
    stats=$(grep -E 'stat::number_of_executed_units|stat::average_exec_per_sec' "$build/fuzz-run/${f#fuzz_}/log" | tr -s ' ' | tr '\n' ' ')
    echo "$f: clean after ${seconds} s ($stats)"
  else
    echo "$f: FAILED; the log and the input are in $build/fuzz-run/${f#fuzz_}/"
    tail -n 40 "$build/fuzz-run/${f#fuzz_}/log"
    failed=1
  fi
done
exit $failed
