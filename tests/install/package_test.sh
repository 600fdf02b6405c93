#!/bin/sh
# SPDX-License-Identifier: MIT
# The Debian package that scripts/package built: its name, what it installs where, and that it
# depends on the libraries and plugins the program loads, never on build-only packages.
#   package_test.sh DEB
set -eu
DEB=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
problem() { echo "$*"; fail=1; }

field() { dpkg-deb --field "$DEB" "$1"; }
name="$(field Package)_$(field Version)_$(field Architecture).deb"
[ "$(basename "$DEB")" = "$name" ] || problem "the package is called $(basename "$DEB"), its fields say $name"

app=org.mavelorn.Mavelorn
expected="./usr/bin/mavelorn
./usr/share/applications/$app.desktop
./usr/share/dbus-1/interfaces/org.mavelorn.Mavelorn1.xml
./usr/share/doc/mavelorn/changelog.gz
./usr/share/doc/mavelorn/copyright
./usr/share/gnome-shell/extensions/mavelorn@mavelorn.org/core.js
./usr/share/gnome-shell/extensions/mavelorn@mavelorn.org/extension.js
./usr/share/gnome-shell/extensions/mavelorn@mavelorn.org/metadata.json
./usr/share/icons/hicolor/scalable/apps/$app.svg
./usr/share/icons/hicolor/symbolic/apps/$app-symbolic.svg
./usr/share/man/man1/mavelorn.1.gz
./usr/share/mavelorn/kwin/mavelorn_bridge.js
./usr/share/mavelorn/kwin/mavelorn_keeper.sh
./usr/share/metainfo/$app.metainfo.xml"
dpkg-deb --contents "$DEB" | awk '$1 !~ /^d/ { print $6 }' | LC_ALL=C sort >"$work/got"
printf '%s\n' "$expected" >"$work/expected"
if ! diff -u "$work/expected" "$work/got" >"$work/diff"; then
    problem "the package's files differ from the expected ones:"; cat "$work/diff"
fi
dpkg-deb --contents "$DEB" | awk '$2 != "root/root" { print }' >"$work/owners"
[ -s "$work/owners" ] && { problem "files not owned by root:"; cat "$work/owners"; }

depends=$(field Depends)
# The library names of the release it was built on (libqt6core6t64 and so on from Debian 13 on).
for needed in 'libqt6widgets6\(t64\)\{0,1\}' 'libqt6network6\(t64\)\{0,1\}' libxcb1 qt6-qpa-plugins qt6-wayland \
    hicolor-icon-theme; do
    printf '%s\n' "$depends" | grep -q "\(^\|, \)$needed\( \|,\|$\)" || problem "the package does not depend on $needed: $depends"
done
# The SVG icon engine: in qt6-svg-plugins from Debian 13 on, in libqt6svg6 before.
printf '%s\n' "$depends" | grep -q '\(^\|, \)qt6-svg-plugins | libqt6svg6 (<< 6.5)\(,\|$\)' ||
    problem "the package does not depend on the SVG icon engine: $depends"
printf '%s\n' "$depends" | grep -q -- '-dev\b' && problem "the package depends on a development package: $depends"

exit $fail
