#!/bin/sh
# SPDX-License-Identifier: MIT
# The layer check on a copy of the sources: it passes as they are, and fails on an include that
# points up the order, on a folder the order does not name, on xcb outside the X11 backend, and on
# a file that does not name its license.
set -eu
SOURCE=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fresh() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree/scripts"
    cp -R "$SOURCE/src" "$work/tree/src"
    cp "$SOURCE/scripts/check-layers" "$work/tree/scripts/"
}
expect() {  # pass|fail, what
    if "$work/tree/scripts/check-layers" "$work/tree" >"$work/out" 2>&1; then got=pass; else got=fail; fi
    if [ "$got" != "$1" ]; then
        echo "expected the check to $1 with $2, it did not:"; cat "$work/out"; exit 1
    fi
}

fresh
expect pass "the sources as they are"

# HACKING.md repeats the order; the two must not drift apart.
script_order=$(sed -n '/^ORDER="/,/^"/p' "$SOURCE/scripts/check-layers" | sed '1d;$d')
hacking_order=$(sed -n '/^## The layers/,/^## /p' "$SOURCE/HACKING.md" | sed -n 's/^| `\([a-z/0-9]*\)` |.*/\1/p')
if [ "$script_order" != "$hacking_order" ]; then
    echo "HACKING.md's table of layers differs from the ORDER of scripts/check-layers"; exit 1
fi

fresh
printf '#include "app/app_delegate.h"\n' >>"$work/tree/src/model/presets.cpp"
expect fail "an app header included by the model"
grep -q 'src/model/presets.cpp.*app/app_delegate.h' "$work/out" || { cat "$work/out"; exit 1; }

fresh
printf '#include "backends/x11/connection.h"\n' >>"$work/tree/src/placement/geo.cpp"
expect fail "a backend included below app"

fresh
mkdir "$work/tree/src/extra"
printf '#include "model/zone.h"\n' >"$work/tree/src/extra/extra.cpp"
expect fail "a folder missing from the order"

fresh
printf '#include <xcb/xcb.h>\n' >>"$work/tree/src/placement/geo.cpp"
expect fail "xcb in the placement layer"

fresh
printf '#include "model/zone.h"\n' >>"$work/tree/src/app/main_menu.cpp"
expect pass "an include that points down"

fresh
printf '// A file without its license line.\nint x;\n' >"$work/tree/src/model/extra.cpp"
expect fail "a source file without the license line"
grep -q '^src/model/extra.cpp$' "$work/out" || { cat "$work/out"; exit 1; }

fresh
printf '# SPDX-License-Identifier: MIT\n' >"$work/tree/src/model/CMakeLists.txt.extra"
printf '#!/bin/sh\n# SPDX-License-Identifier: MIT\n# A script.\n' >"$work/tree/scripts/extra"
printf 'echo no license\n' >"$work/tree/src/model/extra.sh"
expect fail "a script without the license line"
grep -q '^src/model/extra.sh$' "$work/out" || { cat "$work/out"; exit 1; }
if grep -q 'extra$\|CMakeLists.txt.extra' "$work/out"; then cat "$work/out"; exit 1; fi
echo "the layer check passes and fails as it should"
