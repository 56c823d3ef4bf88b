#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# The game on a machine with little memory, as a ulimit -v caps it: at every
# limit from where the program reaches its own start up to where it plays,
# either it plays (the window shows the greeting, a race runs, "Выход" ends
# it with exit code 0 and nothing on stderr), or it ends with exit code 1 and
# one line that says there is not enough memory: never a flood of warnings,
# never a lost display while the display is there, never a crash, never a
# game that hangs.
# The limits are measured from this machine's own: the lowest limit at which
# the program reaches its start is found first, then the game runs at limits
# up to 40 MB above it. Below that limit the system loader or the libraries'
# own start-up code fail before the game's code runs.
# Usage: tests/e2e/memory.sh PATH/TO/Veltarin
# Prints one line per check and exits non-zero if any check failed.
# Needs Debian's xvfb, openbox, xdotool and imagemagick.
set -u

source "$(dirname "${BASH_SOURCE[0]}")/begin.sh" "${1:-}" memory Xvfb openbox xdotool xprop import convert timeout fc-cache
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_DEBUG_PLUGINS QT_LOGGING_RULES

# Short of memory, fontconfig may fail to map a font folder's cache, list the
# folder again, find no font in it for want of memory and write that down as
# the folder's cache, for every later program that shares it. So each run
# here gets a fresh copy of a cache of its own, made beforehand.
sed "s|<cachedir>[^<]*</cachedir>||" "${FONTCONFIG_FILE:-/etc/fonts/fonts.conf}" \
    | sed "s|<fontconfig>|<fontconfig><cachedir>$work/font-cache</cachedir>|" >"$work/fonts.conf"
export FONTCONFIG_FILE=$work/fonts.conf
fc-cache >/dev/null 2>&1
mv "$work/font-cache" "$work/font-cache.made"

# capped KB ENV...: runs the program with its address space capped at KB
# kilobytes, in its own folder (a core file would show there), with stderr in
# $work/capped.err; in the background, its pid in $game_pid.
capped() {
    local kb=$1
    shift
    mkdir -p "$work/at$kb"
    rm -rf "$work/font-cache"
    cp -a "$work/font-cache.made" "$work/font-cache"
    (cd "$work/at$kb" && ulimit -c unlimited && ulimit -v "$kb" && exec env "$@" "$program" >/dev/null 2>"$work/capped.err") &
    game_pid=$!
}

# Whether the program reaches its own start under the cap: it ends with a
# line of its own (the platform plugin named here does not exist, so the
# start always fails, quickly and with no window).
reaches_start() {
    capped "$1" QT_QPA_PLATFORM=bogus
    wait "$game_pid" 2>/dev/null
    grep -q "^$title: " "$work/capped.err"
}

start_x || { fail "could not start Xvfb"; exit 1; }
start_openbox || { fail "openbox did not start on $DISPLAY"; exit 1; }

# Bisection, to 100 KB, between a limit too low for any program of Qt's and
# one the game always starts under.
low=16000
high=1000000
if reaches_start $low || ! reaches_start $high; then
    fail "the program reaches its start at ${low} KB, or not at ${high} KB: no limit to start from"
    exit 1
fi
while [ $((high - low)) -gt 100 ]; do
    middle=$(((low + high) / 2))
    if reaches_start $middle; then high=$middle; else low=$middle; fi
done
base=$high
echo "the program reaches its start from ulimit -v $base KB on"

# The game's window shows the greeting; no point in waiting once it ended.
greets() {
    game_alive || return 2
    find_window && blue_banner
}

# A race with lane 1, its message answered, and "Выход".
plays() {
    click "${lane1_choice[@]}"
    click "${line_up_button[@]}"
    sleep 0.5
    click "${go_button[@]}"
    if wait_for 60 message_box; then
        X xdotool windowactivate --sync "$info" key Return >/dev/null 2>&1
        wait_for 15 no_message_box
    fi
    game_alive && click "${exit_button[@]}"
}

ran=0
for mb in 0 2 5 10 15 20 25 26 27 28 29 30 40; do
    kb=$((base + mb * 1024))
    capped $kb
    started+=("$game_pid")
    outcome=ended
    if wait_for 30 greets; then
        outcome=played
        plays
    fi
    if ! wait_for 30 eval '! game_alive'; then
        kill -KILL "$game_pid"
        outcome="hung ($outcome)"
    fi
    wait "$game_pid" 2>/dev/null
    rc=$?
    lines=$(wc -l <"$work/capped.err")
    what="ulimit -v $kb KB (+$mb MB)"
    if [ -n "$(find "$work/at$kb" -name 'core*')" ]; then
        fail "$what: the game crashed (exit code $rc, a core file)"
    elif [ "$outcome" = played ] && [ $rc -eq 0 ] && [ "$lines" -eq 0 ]; then
        pass "$what: the game played a race, and \"Выход\" ended it with exit code 0 and nothing on stderr"
        ran=$((ran + 1))
    elif [ $rc -eq 1 ] && [ "$lines" -eq 1 ] && grep -q "^$title: there is not enough memory" "$work/capped.err"; then
        pass "$what: exit code 1 after the game $outcome, one line: $(cat "$work/capped.err")"
    else
        fail "$what: the game $outcome with exit code $rc and $lines line(s) on stderr" \
            "(want exit code 0 and none, or exit code 1 and one line naming the lack of memory)"
        head -n 5 "$work/capped.err" | sed 's/^/    /'
    fi
done
check "the game played at one limit at least (it played at $ran)" test $ran -gt 0

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
