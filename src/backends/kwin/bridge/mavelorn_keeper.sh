#!/bin/sh
# SPDX-License-Identifier: MIT
# Frees KWin of the bridge when the program ends without doing so itself (a crash, a kill).
#
#   mavelorn_keeper.sh TOKEN_FILE TOKEN PLUGIN PREFIX SCRIPT
#
# The program starts it with a pipe on its standard input that it never writes to: the read
# returns when the program's end closes the pipe. TOKEN_FILE says whether that run still owns
# the bridge: the program removes it when it cleans up itself, and a later run writes its own
# token there, whose bridge is then left alone. Otherwise KWin unloads the script PLUGIN,
# forgets every one of its global shortcuts named PREFIX..., so that their keys are free, and
# the run's files (TOKEN_FILE and the bridge's copy SCRIPT) go.
set -u
token_file=$1 token=$2 plugin=$3 prefix=$4 script=$5

read -r _ || true
[ "$(cat "$token_file" 2>/dev/null)" = "$token" ] || exit 0

# Each call waits two seconds at most for KWin, so that a hung KWin holds nobody up for long.
call() { dbus-send --session --print-reply --reply-timeout=2000 "$@"; }

call --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.unloadScript string:"$plugin" >/dev/null 2>&1
# The names come one a line, as: string "mavelorn-..."
call --dest=org.kde.kglobalaccel /component/kwin org.kde.kglobalaccel.Component.shortcutNames 2>/dev/null |
    while read -r kind name; do
        name=${name#\"}
        name=${name%\"}
        case "$kind:$name" in
        "string:$prefix"*)
            call --dest=org.kde.kglobalaccel /kglobalaccel org.kde.KGlobalAccel.unregister \
                string:kwin string:"$name" >/dev/null 2>&1
            ;;
        esac
    done
rm -f "$token_file" "$script"
