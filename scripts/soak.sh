#!/usr/bin/env bash
# Soak run, not part of scripts/test.sh: a million random key events and edits through the
# whole dialog on the in-memory host (units panel, expression panel, calculator), bounded by a
# count and a time. Prints the resident memory at the start and the end and fails when a change
# guard is still set once an event has been handled, or when memory grows past the bound.
#   SCALVANE_SOAK_EVENTS (1000000), SCALVANE_SOAK_SECONDS (900), SCALVANE_SOAK_SEED (1),
#   SCALVANE_SOAK_MAX_GROWTH_MB (64; 1024 sanitized), SCALVANE_BUILD_DIR (build).
# SCALVANE_SOAK_SANITIZE=1 runs it built with the sanitizers instead (in build-soak-asan), so
# that a leak or a bad access on the way fails the run; its memory figures then include the
# sanitizers' own.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${SCALVANE_JOBS:-$(nproc)}
if [ "${SCALVANE_SOAK_SANITIZE:-0}" = 1 ]; then
  build=${SCALVANE_BUILD_DIR:-build-soak-asan}
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCALVANE_SANITIZE=ON \
      -DSCALVANE_BUILD_GUI=OFF -DSCALVANE_BUILD_TESTS=OFF >/dev/null
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  growth=${SCALVANE_SOAK_MAX_GROWTH_MB:-1024}  # the quarantine of freed blocks alone is 256 MiB
else
  build=${SCALVANE_BUILD_DIR:-build}
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  growth=${SCALVANE_SOAK_MAX_GROWTH_MB:-64}
fi
cmake --build "$build" -j "$jobs" --target scalvane_soak
exec "$build/bench/scalvane_soak" --events "${SCALVANE_SOAK_EVENTS:-1000000}" \
    --seconds "${SCALVANE_SOAK_SECONDS:-900}" --seed "${SCALVANE_SOAK_SEED:-1}" \
    --max-growth-mb "$growth" --data-file resources/catalogue/Scalvane.Dat
