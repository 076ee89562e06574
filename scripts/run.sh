#!/usr/bin/env bash
# Builds Scalvane and starts it. Installs what is missing first (Debian 12).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
build=${SCALVANE_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${SCALVANE_JOBS:-$(nproc)}" --target scalvane
exec "$build/bin/scalvane" "$@"
