#!/bin/sh
# SPDX-License-Identifier: MIT
# Fails when the .ts files are not what lupdate writes from the sources now: a text added or
# changed in the sources and not translated, or one the sources lost still in a file.
# Usage: translations_current_test.sh LUPDATE SOURCE_DIR "LUPDATE OPTIONS" LANGUAGE...
set -eu
lupdate=$1 top=$2 options=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for language in "$@"; do
  cp "$top/translations/mavelorn_$language.ts" "$work/"
  # shellcheck disable=SC2086 # the options are words
  "$lupdate" $options "$top/src" -ts "$work/mavelorn_$language.ts" >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
  # lupdate drops the license comment; compare without it.
  grep -v 'SPDX-License-Identifier' "$top/translations/mavelorn_$language.ts" >"$work/tree.ts"
  grep -v 'SPDX-License-Identifier' "$work/mavelorn_$language.ts" >"$work/now.ts"
  if ! cmp -s "$work/tree.ts" "$work/now.ts"; then
    echo "translations/mavelorn_$language.ts is not up to date with the sources (run: ninja update_translations," \
      "then translate what is marked unfinished):"
    diff -u "$work/tree.ts" "$work/now.ts" | head -60
    status=1
  fi
  if grep -n 'type="\(unfinished\|vanished\|obsolete\)"' "$work/now.ts"; then
    echo "translations/mavelorn_$language.ts holds unfinished or left-over messages (above)."
    status=1
  fi
done
exit $status
