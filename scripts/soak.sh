#!/usr/bin/env bash
# Soak run, not part of scripts/test.sh: a million random key events and edits through the
# whole dialog on the in-memory host (units panel, expression panel, calculator), bounded by a
# count and a time. Prints the resident memory at the start and the end and fails when a change
# guard is still set once an event has been handled, or when memory grows past the bound.
#   SCALVANE_SOAK_EVENTS (1000000), SCALVANE_SOAK_SECONDS (900), SCALVANE_SOAK_SEED (1),
#   SCALVANE_SOAK_MAX_GROWTH_MB (64), SCALVANE_BUILD_DIR (build)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${SCALVANE_BUILD_DIR:-build}
jobs=${SCALVANE_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs" --target scalvane_soak
exec "$build/bench/scalvane_soak" --events "${SCALVANE_SOAK_EVENTS:-1000000}" \
    --seconds "${SCALVANE_SOAK_SECONDS:-900}" --seed "${SCALVANE_SOAK_SEED:-1}" \
    --max-growth-mb "${SCALVANE_SOAK_MAX_GROWTH_MB:-64}" --data-file resources/catalogue/Scalvane.Dat
