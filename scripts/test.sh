#!/usr/bin/env bash
# Builds Scalvane and runs every test. Installs what is missing first (Debian 12).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
build=${SCALVANE_BUILD_DIR:-build}
jobs=${SCALVANE_JOBS:-$(nproc)}

# The benchmarks are built here even though a plain configure skips them without Google Benchmark.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCALVANE_BUILD_BENCH=ON -DSCALVANE_REQUIRE_BENCH=ON
cmake --build "$build" -j "$jobs"
# Tests that need a window run offscreen or under their own Xvfb; none touches the user's
# settings (each sets its own XDG folders).
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300
# The Debian package built from this build, its contents and lintian.
bash scripts/check_package.sh "$build"

# The same tests once more under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer,
# then a short run of every fuzzer.
bash scripts/sanitize.sh
bash scripts/fuzz_smoke.sh
