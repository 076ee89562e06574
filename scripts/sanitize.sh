#!/usr/bin/env bash
# Builds every test a second time with AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer, and runs them. Any report fails the run (nothing recovers, every leak counts
# but the one in tests/lsan.supp).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${SCALVANE_ASAN_BUILD_DIR:-build-asan}
jobs=${SCALVANE_JOBS:-$(nproc)}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCALVANE_SANITIZE=ON -DSCALVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
