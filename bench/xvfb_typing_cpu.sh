#!/bin/sh
# The real window on a private Xvfb server, typed into key by key and painted after each key: the
# CPU time per key of the first and the last 500 of 5,000 characters, in every mode.
#
#   bench/xvfb_typing_cpu.sh [build-folder] [characters]
set -eu
build=${1:-build}
chars=${2:-5000}
exec xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb \
    "$build/bench/qt_display_typing_bench" --per-key "$chars"
