#!/usr/bin/env bash
# Installs what building and testing Scalvane needs on a Debian 12 machine.
# Quick when everything is already there: it asks dpkg first and calls apt-get only for what is missing.
set -euo pipefail

packages=(build-essential cmake ninja-build pkgconf qt6-base-dev qt6-svg-dev libgtest-dev libbenchmark-dev
          libchm-dev libedit-dev fp-utils fonts-dejavu-core locales xvfb xauth xdotool valgrind
          bash-completion
          # the independent reference for every unit factor (tests/units/gnu_units_reference_test.cpp)
          units
          # the sanitizer build and the fuzzers (scripts/sanitize.sh, scripts/fuzz_smoke.sh)
          clang libclang-rt-14-dev
          # the Debian package and its checks (scripts/check_package.sh)
          dpkg-dev file appstream desktop-file-utils lintian
          # the message catalogues (po/) and Qt's own translations of its standard buttons
          gettext qt6-translations-l10n
          # the window under a real window manager and a Wayland compositor (tests/qt)
          x11-utils openbox weston qt6-wayland
          # the interpreters the loop benchmark runs beside, and its arithmetic (bench/peers.sh,
          # bench/symbol_table_bench.sh)
          luajit lua5.4 gawk bc)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -qq
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The locale tests run under these locales: number text must not follow them, and the messages
# must follow the language.
wanted=(de_DE fr_FR es_ES en_US)
generate=()
for l in "${wanted[@]}"; do
  locale -a 2>/dev/null | grep -qi "^$l\.utf-\?8$" || generate+=("$l")
done
if [ ${#generate[@]} -gt 0 ]; then
  echo "Generating the locales: ${generate[*]/%/.UTF-8}"
  for l in "${generate[@]}"; do
    as_root sed -i "s/^# *$l.UTF-8 UTF-8/$l.UTF-8 UTF-8/" /etc/locale.gen
    grep -q "^$l.UTF-8 UTF-8" /etc/locale.gen || echo "$l.UTF-8 UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
  done
  as_root locale-gen >/dev/null
fi
