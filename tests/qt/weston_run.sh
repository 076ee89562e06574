#!/usr/bin/env bash
# Runs a test binary as a Wayland client of a private, headless weston. Usage: weston_run.sh <binary> [args]
set -euo pipefail
runtime=$(mktemp -d)
chmod 700 "$runtime"
socket=scalvane-test-$$
weston_pid=""
cleanup() { [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$runtime"; }
trap cleanup EXIT
# Its own configuration folder too, so that no user's weston.ini is read.
XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$runtime weston --backend=headless-backend.so --socket="$socket" \
  --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 200); do [ -S "$runtime/$socket" ] && break; sleep 0.05; done
if [ ! -S "$runtime/$socket" ]; then
  cat "$runtime/weston.log" >&2
  echo "weston did not start" >&2
  exit 1
fi
unset DISPLAY
export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
# The headless compositor offers text input but has no seat, and Qt's Wayland text input then
# dereferences the missing input device on the first key released in a text field. Every real
# desktop has a seat; here Qt's input method is left out.
export QT_IM_MODULE=none
# Bounded here, so that a hung client still leaves through the clean-up above.
timeout --kill-after=5 40 "$@"
