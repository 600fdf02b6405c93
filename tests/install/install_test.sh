#!/bin/sh
# SPDX-License-Identifier: MIT
# The build installed into a folder of its own: what lands where, the desktop entry and the
# metainfo as their validators read them, the manual page as man renders it, and each of them
# agreeing with the program.
#   install_test.sh CMAKE BUILD_FOLDER
set -eu
CMAKE=$1
BUILD=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail=0
problem() { echo "$*"; fail=1; }

"$CMAKE" --install "$BUILD" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; exit 1; }

app=org.mavelorn.Mavelorn
expected="bin/mavelorn
share/applications/$app.desktop
share/dbus-1/interfaces/org.mavelorn.Mavelorn1.xml
share/doc/mavelorn/LICENSE
share/gnome-shell/extensions/mavelorn@mavelorn.org/core.js
share/gnome-shell/extensions/mavelorn@mavelorn.org/extension.js
share/gnome-shell/extensions/mavelorn@mavelorn.org/metadata.json
share/icons/hicolor/scalable/apps/$app.svg
share/icons/hicolor/symbolic/apps/$app-symbolic.svg
share/man/man1/mavelorn.1
share/mavelorn/kwin/mavelorn_bridge.js
share/mavelorn/kwin/mavelorn_keeper.sh
share/metainfo/$app.metainfo.xml"
(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$work/got"
printf '%s\n' "$expected" >"$work/expected"
if ! diff -u "$work/expected" "$work/got" >"$work/diff"; then
    problem "the installed files differ from the expected ones:"; cat "$work/diff"
fi

# The GNOME Shell extension: its folder named by its uuid, its entry in the form of the shells it names.
ext=$prefix/share/gnome-shell/extensions/mavelorn@mavelorn.org
grep -q '"uuid": "mavelorn@mavelorn.org"' "$ext/metadata.json" || problem "the extension's metadata names another uuid"
if grep -q '"shell-version": \["43"' "$ext/metadata.json"; then
    grep -q '^function init()' "$ext/extension.js" || problem "an extension for GNOME 43 and 44 lacks init()"
else
    grep -q '^export default class' "$ext/extension.js" || problem "an extension for GNOME 45 and later is no ES module"
fi

program=$prefix/bin/mavelorn
version=$(env -u DISPLAY "$program" --version) || problem "the installed program does not answer --version"
version=${version#mavelorn }

entry=$prefix/share/applications/$app.desktop
desktop-file-validate "$entry" >"$work/validate" 2>&1 || { problem "desktop-file-validate refuses the entry:"; cat "$work/validate"; }
value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Exec)" = mavelorn ] || problem "the entry starts '$(value Exec)', not the installed mavelorn"
icon=$(value Icon)
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || problem "the entry's icon '$icon' is not installed"

metainfo=$prefix/share/metainfo/$app.metainfo.xml
# --no-net: the screenshots live on the build's web host, which a test must not need.
appstreamcli validate --no-net "$metainfo" >"$work/validate" 2>&1 ||
    { problem "appstreamcli refuses the metainfo:"; cat "$work/validate"; }
newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ "$newest" = "$version" ] || problem "the metainfo's newest release is '$newest', the program's version '$version'"
grep -q "<launchable type=\"desktop-id\">$app.desktop</launchable>" "$metainfo" ||
    problem "the metainfo does not launch the installed entry"
grep -q '<binary>mavelorn</binary>' "$metainfo" || problem "the metainfo does not name the program"
grep -q '@[A-Z_]*@' "$metainfo" && problem "the metainfo has unfilled placeholders"

manual=$prefix/share/man/man1/mavelorn.1
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l -Tutf8 "$manual" >"$work/man" 2>"$work/man-warnings" ||
    problem "man cannot render the manual page"
[ -s "$work/man-warnings" ] && { problem "man warns about the manual page:"; cat "$work/man-warnings"; }
grep -q "^\.TH MAVELORN 1 .*\"Mavelorn $version\"" "$manual" || problem "the manual page does not name version $version"
# Every option of --help has its paragraph.
for option in $(env -u DISPLAY "$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -q -- "$(printf '%s' "$option" | sed 's/-/\\\\-/g')" "$manual" || problem "the manual page does not describe $option"
done

exit $fail
