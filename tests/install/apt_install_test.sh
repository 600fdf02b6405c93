#!/bin/sh
# SPDX-License-Identifier: MIT
# The Debian package installed with apt on a bare system of its release: what it pulls in runs the program and carries the plugins it loads.
#   apt_install_test.sh RELEASE DEB    RELEASE: bookworm, trixie or sid; needs root and mmdebstrap
# The system is built with mmdebstrap, used for the test and thrown away.
set -eu
RELEASE=$1
DEB=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
MIRROR=${MAVELORN_DEBIAN_MIRROR:-http://deb.debian.org/debian}
version=$(dpkg-deb --field "$DEB" Version)

# Runs inside the bare system once the package is copied in; says what is wrong and fails.
# shellcheck disable=SC2016
check='
set -u
fail=0
problem() { echo "$*"; fail=1; }
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q /tmp/mavelorn.deb >/tmp/install.log 2>&1 || { cat /tmp/install.log; echo "apt cannot install the package"; exit 1; }
got=$(env -u DISPLAY mavelorn --version) || problem "the installed program does not start"
[ "$got" = "mavelorn $1" ] || problem "the installed program says \"$got\", not version $1"
plugins=$(find /usr/lib -path "*/qt6/plugins/*" -name "*.so" | sed "s|.*/qt6/plugins/||" | sort)
for p in iconengines/libqsvgicon.so imageformats/libqsvg.so platforms/libqxcb.so; do
    printf "%s\n" "$plugins" | grep -qx "$p" || problem "nothing the package pulls in brings Qt'"'"'s plugin $p"
done
printf "%s\n" "$plugins" | grep -q "^platforms/libqwayland" || problem "nothing the package pulls in brings Qt'"'"'s Wayland platform"
[ -f /usr/share/icons/hicolor/scalable/apps/org.mavelorn.Mavelorn.svg ] || problem "the icon is not installed"
apt-get remove -y -q mavelorn >/tmp/remove.log 2>&1 || { cat /tmp/remove.log; problem "apt cannot remove the package"; }
[ -e /usr/bin/mavelorn ] && problem "the program is still there after the removal"
exit $fail
'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s' "$check" >"$work/check.sh"
if ! mmdebstrap --mode=root --variant=apt --format=null --quiet \
    --aptopt='Acquire::Check-Valid-Until "false"' --aptopt='Acquire::Retries "3"' \
    --customize-hook="copy-in $DEB /tmp" \
    --customize-hook="copy-in $work/check.sh /tmp" \
    --customize-hook="chroot \"\$1\" mv /tmp/$(basename "$DEB") /tmp/mavelorn.deb" \
    --customize-hook="chroot \"\$1\" sh /tmp/check.sh $version" \
    "$RELEASE" /dev/null "$MIRROR" >"$work/log" 2>&1; then
    grep -v '^I: \|^W: ' "$work/log" | tail -n 30
    echo "the package does not install and run on a bare $RELEASE"
    exit 1
fi
echo "the package installs, runs and goes again on a bare $RELEASE"
