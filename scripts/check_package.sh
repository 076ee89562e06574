#!/usr/bin/env bash
# Builds the Debian package from a finished build folder and checks it as a Debian maintainer
# would: exactly the files we mean to ship, dependencies derived from the shared libraries,
# metadata that the desktop tools accept, programs that report the package's version, and no
# lintian errors.
# Usage: scripts/check_package.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
out="$build/package"
failures=0
fail() { echo "check_package: $*" >&2; failures=$((failures + 1)); }

rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$out" >"$out.log" 2>&1) || { cat "$out.log" >&2; exit 1; }
debs=("$out"/scalvane_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "check_package: expected one package in $out" >&2; exit 1; }
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
echo "check_package: $(basename "$deb")"

# Contents: every file we ship, and nothing else (a test program or a static library that
# slipped into an install rule shows here).
expected=(
  usr/bin/scalvane
  usr/bin/scalvane-cli
  usr/share/applications/scalvane.desktop
  usr/share/bash-completion/completions/scalvane-cli
  usr/share/doc/scalvane/changelog.gz
  usr/share/doc/scalvane/copyright
  usr/share/icons/hicolor/scalable/apps/scalvane.svg
  usr/share/man/man1/scalvane-cli.1.gz
  usr/share/man/man1/scalvane.1.gz
  usr/share/metainfo/com.kelmarq.scalvane.metainfo.xml
  usr/share/scalvane/scalvane.chm
  usr/share/scalvane/Scalvane.Dat
)
# The message catalogues, one for each language the program speaks (po/LINGUAS).
while read -r language; do
  expected+=("usr/share/locale/$language/LC_MESSAGES/scalvane.mo")
  expected+=("usr/share/scalvane/scalvane.$language.chm")  # the help in that language
done < <(grep -v '^#' po/LINGUAS | grep .)
sizes=(16 22 24 32 48 64 128 256)
for size in "${sizes[@]}"; do expected+=("usr/share/icons/hicolor/${size}x${size}/apps/scalvane.png"); done
actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$actual" != "$wanted" ]; then
  fail "package contents differ (< missing, > unexpected):"
  diff <(echo "$wanted") <(echo "$actual") | grep '^[<>]' >&2 || true
fi

# Dependencies: dpkg-shlibdeps names the libraries the binaries link; chmlib, loaded when the
# help is first read, is named by the package itself.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libchm1 libedit2; do
  [[ ", $depends," == *", $library "* ]] || fail "Depends lacks $library: $depends"
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

for program in scalvane scalvane-cli; do
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/$program" --version 2>&1) || true
  [ "$said" = "$program $version" ] || fail "$program --version says '$said', the package is $version"
done

for size in "${sizes[@]}"; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/scalvane.png"
  [[ $(file -b "$png") == "PNG image data, $size x $size,"* ]] || fail "$png is not a $size x $size PNG: $(file -b "$png")"
done

appstreamcli validate --no-net "$root/usr/share/metainfo/com.kelmarq.scalvane.metainfo.xml" >"$out/appstream.log" 2>&1 ||
  { cat "$out/appstream.log" >&2; fail "appstreamcli validate failed"; }
# desktop-file-validate prints hints without failing; a hint counts here.
notes=$(desktop-file-validate "$root/usr/share/applications/scalvane.desktop" 2>&1) || fail "desktop-file-validate failed"
[ -z "$notes" ] || fail "desktop-file-validate: $notes"

lintian_status=0
lintian_notes=$(lintian --fail-on error --display-info "$deb" 2>&1) || lintian_status=$?
grep -v 'running with root privileges' <<<"$lintian_notes" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors"

if [ "$failures" -ne 0 ]; then
  echo "check_package: $failures check(s) failed" >&2
  exit 1
fi
echo "check_package: contents, dependencies, versions, icons, metadata and lintian all good"
