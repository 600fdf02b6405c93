#!/bin/sh
# SPDX-License-Identifier: MIT
# The executable's own command line, with no display at all: exit status and the stream each
# answer goes to; nothing starts, and commands find no running copy.
set -eu
PROGRAM=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() {  # expected status, stream that must hold text (out|err), text, arguments...
    status=$1 stream=$2 text=$3; shift 3
    got=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$PROGRAM" "$@" >"$work/out" 2>"$work/err" </dev/null || got=$?
    other=err; [ "$stream" = err ] && other=out
    if [ "$got" != "$status" ] || ! grep -q -- "$text" "$work/$stream" || [ -s "$work/$other" ]; then
        echo "mavelorn $*: expected status $status and '$text' on std$stream alone; got $got"
        echo "stdout:"; cat "$work/out"; echo "stderr:"; cat "$work/err"
        fail=1
    fi
}
check 0 out "Usage: mavelorn" --help
check 0 out "Usage: mavelorn" -h
check 0 out "^mavelorn [0-9]" --version
check 2 err "Unknown option 'frobnicate'" --frobnicate
check 2 err "Usage: mavelorn" --frobnicate
check 2 err "Unknown command 'dance'" dance
# No arguments still means "start": without a display that is the plain refusal, status 1.
check 1 err "cannot start without an X display"
# Commands need no display; with no copy running they say so and start none.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
check 1 err "^mavelorn: Mavelorn is not running.$" status
check 1 err "^mavelorn: Mavelorn is not running.$" snap 3 --window 0x1a00003
check 1 err "^mavelorn: Mavelorn is not running.$" layouts --json
# What is wrong with the command itself is told first.
check 2 err "There is no zone 12" snap 12
check 2 err "There is no action 'zone0'" action zone0
check 2 err "Usage: mavelorn snap N" snap
check 0 out "snap N" --help
exit $fail
