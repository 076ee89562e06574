#!/usr/bin/env bash
# Runs a test binary on a private Xvfb screen of the given size under the openbox window manager,
# so that windows get real frames and the manager's placement. Usage: openbox_run.sh WxH <binary> [args]
set -euo pipefail
size=$1
shift
for n in $(seq 120 220); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
done
Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
wm=""
cleanup() { [ -n "$wm" ] && kill "$wm" 2>/dev/null; kill "$xvfb" 2>/dev/null; wait 2>/dev/null || true; }
trap cleanup EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
export DISPLAY=":$n" QT_QPA_PLATFORM=xcb
# A home of its own, so no user configuration of openbox is read.
export HOME=${XDG_CONFIG_HOME:-/tmp}/openbox-home
mkdir -p "$HOME"
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# The manager is ready once it has announced itself on the root window.
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
"$@"
