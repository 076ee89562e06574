#!/usr/bin/env bash
# Runs the screenshot test on an X server: the one in DISPLAY, or a private Xvfb on a free
# display number. Usage: xvfb_screenshot.sh <test-binary> <artifact-folder>
set -euo pipefail
binary=$1
export SCALVANE_SCREENSHOT_DIR=$2
export QT_QPA_PLATFORM=xcb
mkdir -p "$SCALVANE_SCREENSHOT_DIR"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$binary"
fi
# xvfb-run -a picks a free display number and handles the authority file.
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$binary"
