#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# The game started on a machine that fails it:
# - Start-ups that cannot succeed (no platform plugin by that name, no screen,
#   Qt's Wayland plugin missing, an X server that refuses or is not there, no
#   display at all, DISPLAY naming a screen the server lacks, a negative one
#   or one beyond 32 bits, QT_SCALE_FACTOR below 1, nan, inf or far beyond any
#   screen): each ends at once with exit code 1 and one line on stderr that
#   names the cause. Asked for with QT_DEBUG_PLUGINS, Qt's own diagnostics
#   come too.
# - The X server killed while Qt asks it about the screen (held there by a
#   debugger), and X servers and Wayland compositors killed at a range of
#   moments during the start: whenever the game ends, it ends with exit code 1
#   and one line, never a crash.
# - No fonts configured, or none with Cyrillic letters: the game says so in
#   one line (naming the package to install only where it is missing), and
#   still runs (a screen reader can play it). A font configuration with XML
#   errors and a locale that does not exist: the game starts and says nothing.
# - XDG_RUNTIME_DIR naming a folder that is not there: the game leaves none.
# - No session bus: the game starts none; after "Выход" nothing of it or of
#   D-Bus runs on, and the home folder is as it was.
# Usage: tests/e2e/startup.sh PATH/TO/Veltarin
# Prints one line per check and exits non-zero if any check failed.
# Needs Debian's xvfb, openbox, xdotool, x11-utils, imagemagick, gdb, weston
# and qt6-wayland.
set -u

source "$(dirname "${BASH_SOURCE[0]}")/begin.sh" "${1:-}" startup Xvfb openbox xdotool xprop import convert gdb weston timeout
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM QT_DEBUG_PLUGINS QT_LOGGING_RULES XDG_SESSION_TYPE

# ends_in_one_line DESCRIPTION: the run whose exit code is $rc and whose
# stderr is $work/one.err ended with exit code 1 and one line on stderr that
# contains the words in $words, if any.
ends_in_one_line() {
    local lines
    lines=$(wc -l <"$work/one.err")
    if [ "$rc" -eq 1 ] && [ "$lines" -eq 1 ] && { [ -z "$words" ] || grep -qF -- "$words" "$work/one.err"; }; then
        pass "$1: exit code 1, one line: $(cat "$work/one.err")"
    else
        fail "$1: exit code $rc (want 1), $lines line(s) on stderr (want 1${words:+, saying \"$words\"})"
        sed 's/^/    /' "$work/one.err" | head -n 8
    fi
}

# --- Start-ups that cannot succeed --------------------------------------------

# An X server that lets in only the holders of its cookie.
printf '\xff\xff\x00\x00\x00\x00\x00\x12MIT-MAGIC-COOKIE-1\x00\x10' >"$work/cookie"
head -c 16 /dev/urandom >>"$work/cookie"
Xvfb() { exec Xvfb "$@" -auth "$work/cookie"; }
start_x || { fail "could not start an X server that asks for a cookie"; exit 1; }
unset -f Xvfb
guarded=$DISPLAY
unset DISPLAY

# A display number nothing listens on.
dead=987
while [ -e /tmp/.X11-unix/X$dead ] || [ -e /tmp/.X$dead-lock ]; do dead=$((dead + 1)); done

# A copy of the program that finds its plugins where its qt.conf says: a
# folder with every platform plugin but Wayland's.
plugins=$(dirname "$(find /usr/lib -path '*qt6/plugins/platforms/libqxcb.so' -print -quit)")
mkdir -p "$work/nowayland/plugins/platforms"
cp "$program" "$work/nowayland/"
for plugin in "$plugins"/*.so; do
    case $(basename "$plugin") in libqwayland*) ;; *) ln -s "$plugin" "$work/nowayland/plugins/platforms/" ;; esac
done
printf '[Paths]\nPlugins=%s\n' "$work/nowayland/plugins" >"$work/nowayland/qt.conf"
nowayland=$work/nowayland/$(basename "$program")

echo '{ "screens": [] }' >"$work/noscreen.json"

# What is wrong | the words the line must have | the program | its environment
table=(
    "a platform plugin that does not exist|no platform plugin named \"bogus\"|$program|QT_QPA_PLATFORM=bogus"
    "the framebuffer platform with no framebuffer|has no screen|$program|QT_QPA_PLATFORM=linuxfb:fb=$work/no-fb"
    "the offscreen platform with no screen|has no screen|$program|QT_QPA_PLATFORM=offscreen:configfile=$work/noscreen.json"
    "Wayland chosen, and Qt's Wayland plugin missing|apt-get install qt6-wayland|$nowayland|QT_QPA_PLATFORM=wayland"
    "only a Wayland display, and Qt's Wayland plugin missing|apt-get install qt6-wayland|$nowayland|WAYLAND_DISPLAY=wayland-9"
    "an X server that refuses the connection|refused the connection: Authorization required|$program|DISPLAY=$guarded XAUTHORITY=$work/no-cookie"
    "no X server on DISPLAY|no X server answers on DISPLAY :$dead|$program|DISPLAY=:$dead"
    "X chosen, and no DISPLAY|DISPLAY is not set|$program|QT_QPA_PLATFORM=xcb"
    "no display at all|no display to open the window on|$program|"
    "DISPLAY naming a screen the X server does not have|names screen 9, which the X server there does not have|$program|DISPLAY=$guarded.9 XAUTHORITY=$work/cookie"
    "DISPLAY naming a negative screen|names screen -1, which the X server there does not have|$program|DISPLAY=$guarded.-1 XAUTHORITY=$work/cookie"
    "DISPLAY naming a screen beyond 32 bits|names screen 99999999999, which the X server there does not have|$program|DISPLAY=$guarded.99999999999 XAUTHORITY=$work/cookie"
)
# A scale factor at which no window can be used (none at all, smaller than a
# pixel, cut, or far larger than any screen): told at once, before any window
# shows.
for factor in 0 -1 nan inf 1e9 1e-300 1e-5 0.001 0.5; do
    table+=("QT_SCALE_FACTOR=$factor|QT_SCALE_FACTOR is $factor, at which the window cannot be shown|$program|DISPLAY=$guarded XAUTHORITY=$work/cookie QT_SCALE_FACTOR=$factor")
done
for row in "${table[@]}"; do
    IFS='|' read -r what words run environment <<<"$row"
    # shellcheck disable=SC2086 # the environment is a list of words
    (cd "$work" && ulimit -c unlimited && timeout -s KILL 30 env $environment "$run" >"$work/one.out" 2>"$work/one.err")
    rc=$?
    ends_in_one_line "$what"
done
check "no start-up left a core file" test -z "$(find "$work" -maxdepth 1 -name 'core*')"

# Asked for, Qt's own diagnostics show, and the game's line comes last.
timeout -s KILL 30 env QT_QPA_PLATFORM=bogus QT_DEBUG_PLUGINS=1 "$program" >/dev/null 2>"$work/debug.err"
rc=$?
if [ $rc -eq 1 ] && [ "$(wc -l <"$work/debug.err")" -gt 1 ] && grep -q 'Could not find the Qt platform plugin "bogus"' "$work/debug.err" \
    && tail -n 1 "$work/debug.err" | grep -q '^Вельтарин 2000: .*"bogus"'; then
    pass "with QT_DEBUG_PLUGINS set, Qt's diagnostics come before the game's line"
else
    fail "with QT_DEBUG_PLUGINS set: exit code $rc, Qt's diagnostics then the game's line wanted"
    sed 's/^/    /' "$work/debug.err" | tail -n 5
fi

# --- The X server killed while Qt asks about the screen -------------------------

start_x || { fail "could not start Xvfb"; exit 1; }
xserver=${started[-1]}
cat >"$work/gdb.cmd" <<EOF
set pagination off
set breakpoint pending on
handle SIGSEGV nostop noprint pass
handle SIGBUS nostop noprint pass
handle SIGPIPE nostop noprint pass
break QXcbScreen::updateColorSpaceAndEdid
run
shell kill -KILL $xserver; sleep 0.5
delete
continue
EOF
timeout -s KILL 60 gdb -q -batch -x "$work/gdb.cmd" "$program" >"$work/gdb.out" 2>"$work/one.err"
rc=$(sed -n 's/.*exited with code 0*\([0-9][0-9]*\)\].*/\1/p' "$work/gdb.out")
[ -z "$rc" ] && grep -q 'exited normally' "$work/gdb.out" && rc=0
rc=${rc:-none}
# gdb's own complaint about the deleted breakpoint is not the game's.
sed -i '/^Function "QXcbScreen/d' "$work/one.err"
words="connection to the display was lost"
if grep -q 'Breakpoint 1' "$work/gdb.out"; then
    ends_in_one_line "the X server killed while Qt asks about the screen"
else
    fail "the debugger never stopped the game where Qt asks about the screen"
    tail -n 5 "$work/gdb.out" | sed 's/^/    /'
fi
rm -f "/tmp/.X11-unix/X${DISPLAY#:}" "/tmp/.X${DISPLAY#:}-lock"
wait "$xserver" 2>/dev/null

# --- Displays killed at a range of moments during the start --------------------

# kill_during_start KIND DELAY: starts a display of that kind (x or wayland),
# the game on it, and kills the display DELAY seconds later. Sets rc; the
# game's stderr is in $work/one.err. A game that outlives its display by 20 s
# counts as a failure.
kill_during_start() {
    local kind=$1 delay=$2 display_pid game
    if [ "$kind" = x ]; then
        start_x || return 1
        display_pid=${started[-1]}
        start="env -u WAYLAND_DISPLAY DISPLAY=$DISPLAY"
    else
        weston --backend=headless-backend.so --use-pixman --socket=veltarin-kill --idle-time=0 \
            --log="$work/weston.log" >/dev/null 2>&1 &
        display_pid=$!
        started+=("$display_pid")
        wait_for 20 test -S "$XDG_RUNTIME_DIR/veltarin-kill" || return 1
        start="env -u DISPLAY WAYLAND_DISPLAY=veltarin-kill"
    fi
    (cd "$work" && ulimit -c unlimited && exec $start "$program" >/dev/null 2>"$work/one.err") &
    game=$!
    started+=("$game")
    sleep "$delay"
    kill -KILL "$display_pid"
    wait "$display_pid" 2>/dev/null
    if [ "$kind" = x ]; then
        rm -f "/tmp/.X11-unix/X${DISPLAY#:}" "/tmp/.X${DISPLAY#:}-lock"
    else
        rm -f "$XDG_RUNTIME_DIR"/veltarin-kill*
    fi
    game_pid=$game
    if wait_for 20 eval '! game_alive'; then
        wait "$game"
        rc=$?
    else
        kill -KILL "$game"
        rc=killed
    fi
}

words=""
for kind in x wayland; do
    bad=0
    tries=0
    for delay in 0 0.05 0.1 0.13 0.16 0.19 0.22 0.25 0.3 0.35 0.4 0.5 0.6 0.8; do
        tries=$((tries + 1))
        kill_during_start $kind $delay || { fail "could not start the $kind display"; bad=$((bad + 1)); continue; }
        if [ "$rc" != 1 ] || [ "$(wc -l <"$work/one.err")" -ne 1 ]; then
            ends_in_one_line "the $kind display killed $delay s after the start"
            bad=$((bad + 1))
        fi
    done
    if [ $bad -eq 0 ]; then
        pass "the $kind display killed at $tries moments during the start: each time exit code 1 and one line"
    fi
done
check "no killed display left a core file" test -z "$(find "$work" -maxdepth 1 -name 'core*')"

# --- No session bus ----------------------------------------------------------

mkdir -p "$work/home"
touch -d '2000-01-01' "$work/home"
listing() { (cd "$work/home" && find . -printf '%p %s %T@\n' | sort); }
before=$(listing)
start_x || { fail "could not start Xvfb"; exit 1; }
start_openbox || { fail "openbox did not start on $DISPLAY"; exit 1; }
marker="VELTARIN_STARTUP_TEST=$work"
(cd "$work" && exec env -u DBUS_SESSION_BUS_ADDRESS HOME="$work/home" "$marker" "$program" >/dev/null 2>"$work/game.err") &
game_pid=$!
started+=("$game_pid")
# Whatever runs with the marker in its environment was started by the game.
ours() {
    local environ pid
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        [ "$pid" = "$game_pid" ] && continue
        grep -qzxF "$marker" "$environ" 2>/dev/null && echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
    done
}
# A bus that D-Bus would have started for this X display, whoever started it
# (other sessions on the machine have buses of their own).
of_this_display() {
    local pid
    for pid in $(pgrep -f 'dbus-launch.*--autolaunch|dbus-daemon'); do
        grep -qzxF "DISPLAY=$DISPLAY" "/proc/$pid/environ" 2>/dev/null && echo "$pid"
    done
}
if wait_for 30 find_window && wait_for 15 blue_banner; then
    click "${exit_button[@]}"
    if wait_for 20 eval '! game_alive'; then
        wait "$game_pid"
        rc=$?
        check "no session bus: \"Выход\" ends the game with exit code 0 (is $rc)" test $rc -eq 0
        sleep 1
        left=$(ours)
        check "no session bus: nothing the game started runs on${left:+ (left: $left)}" test -z "$left"
        check "no session bus: no dbus-launch or dbus-daemon of the game's display runs" \
            eval "[ -z \"\$(of_this_display)\" ]"
        after=$(listing)
        if [ "$before" = "$after" ]; then
            pass "no session bus: the home folder is as it was"
        else
            fail "no session bus: the home folder changed"
            diff <(echo "$before") <(echo "$after") | sed 's/^/    /' | head -n 10
        fi
    else
        fail "no session bus: the game still runs 20 s after \"Выход\""
    fi
else
    fail "no session bus: the game did not show its start screen"
    sed 's/^/    /' "$work/game.err" | head -n 5
fi

# --- Fonts and locale ------------------------------------------------------------

# An empty font configuration; one whose fonts have no Cyrillic letters (the
# letters of Debian's DejaVu faces cut down to ASCII as they are listed, with
# a cache of its own); one with XML errors, for which fontconfig falls back
# to its own defaults; a locale that does not exist.
echo '<?xml version="1.0"?><fontconfig></fontconfig>' >"$work/no-fonts.conf"
mkdir "$work/ascii-cache"
cat >"$work/ascii.conf" <<EOF
<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$work/ascii-cache</cachedir>
  <match target="scan">
    <edit name="charset" mode="assign"><charset><range><int>32</int><int>126</int></range></charset></edit>
  </match>
</fontconfig>
EOF
echo '<?xml version="1.0"?><fontconfig><dir>/usr/share/fonts</dir><broken></fontconfig>' >"$work/broken.conf"
# In a locale that does not exist Qt writes the window's old-style name
# (WM_NAME) in the wrong letters, so the window is found as the one that shows.
shown_window() {
    win=$(X xdotool search --all --onlyvisible --pid "$game_pid" --name . 2>/dev/null | head -n 1)
    [ -n "$win" ]
}

# What is tried | the words of the one line on stderr, or none wanted | the environment
table=(
    "no fonts configured|no fonts are configured (FONTCONFIG_FILE $work/no-fonts.conf lists none)|FONTCONFIG_FILE=$work/no-fonts.conf"
    "no font with Cyrillic letters, the Liberation fonts installed|has Cyrillic letters, so every text shows as empty boxes (the Liberation fonts have them, in /usr/share/fonts/truetype/liberation|FONTCONFIG_FILE=$work/ascii.conf"
    "a font configuration with XML errors||FONTCONFIG_FILE=$work/broken.conf"
    "a locale that does not exist||LC_ALL=bogus"
)
for row in "${table[@]}"; do
    IFS='|' read -r what words environment <<<"$row"
    # shellcheck disable=SC2086 # the environment is a list of words
    (cd "$work" && exec env $environment "$program" >/dev/null 2>"$work/fonts.err") &
    game_pid=$!
    started+=("$game_pid")
    if wait_for 30 shown_window && wait_for 15 blue_banner; then
        sleep 0.5
        if [ -z "$words" ] && [ ! -s "$work/fonts.err" ]; then
            pass "$what: the game starts and says nothing"
        elif [ -n "$words" ] && [ "$(wc -l <"$work/fonts.err")" -eq 1 ] && grep -qF -- "$words" "$work/fonts.err"; then
            pass "$what: the game starts, and one line says so: $(cat "$work/fonts.err")"
        else
            want=${words:+one line saying \"$words\"}
            fail "$what: ${want:-nothing} wanted on stderr"
            sed 's/^/    /' "$work/fonts.err" | head -n 5
        fi
    else
        fail "$what: the game did not show its start screen"
        sed 's/^/    /' "$work/fonts.err" | head -n 5
    fi
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
done

# --- A runtime folder that is not there --------------------------------------------

# Qt would make the folder XDG_RUNTIME_DIR names; the game leaves none behind.
(cd "$work" && exec env XDG_RUNTIME_DIR="$work/no-runtime" "$program" >/dev/null 2>"$work/runtime.err") &
game_pid=$!
started+=("$game_pid")
if wait_for 30 find_window && wait_for 15 blue_banner; then
    check "XDG_RUNTIME_DIR names a missing folder: none is there while the game runs" test ! -e "$work/no-runtime"
    click "${exit_button[@]}"
    if wait_for 20 eval '! game_alive'; then
        wait "$game_pid"
        rc=$?
        check "XDG_RUNTIME_DIR names a missing folder: \"Выход\" ends the game with exit code 0, nothing on stderr" \
            test $rc -eq 0 -a ! -s "$work/runtime.err"
        check "XDG_RUNTIME_DIR names a missing folder: none is left behind" test ! -e "$work/no-runtime"
    else
        fail "XDG_RUNTIME_DIR names a missing folder: the game still runs 20 s after \"Выход\""
    fi
else
    fail "XDG_RUNTIME_DIR names a missing folder: the game did not show its start screen"
    sed 's/^/    /' "$work/runtime.err" | head -n 5
fi

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
