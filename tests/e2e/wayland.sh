#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# The game on a Wayland desktop: a private, headless Weston with Xwayland.
# - A Wayland session with an X server (DISPLAY, WAYLAND_DISPLAY and
#   XDG_SESSION_TYPE=wayland all set): the game runs on X through Xwayland,
#   its window of fixed size asking for the middle of the screen; one race.
# - Only a Wayland display: the game runs natively through Qt's Wayland
#   plugin; one race. So it does too when the X server of a Wayland session
#   does not answer. Last, the compositor is killed under the game, which
#   ends with one line and exit code 1.
# - Only a Wayland display and no Wayland plugin (a copy of the program whose
#   qt.conf shows it a plugin folder without it), and a WAYLAND_DISPLAY with
#   no compositor behind it: one line, exit code 1.
# Headless Weston has no input devices, and synthetic X input crashes its
# Xwayland, so the game is played through the accessibility bus, as a screen
# reader would: the buttons' "Press" and the options' "Toggle".
# Usage: tests/e2e/wayland.sh PATH/TO/Veltarin
# Prints one line per check and exits non-zero if any check failed.
# Needs Debian's weston, xwayland, qt6-wayland, dbus-daemon, at-spi2-core,
# python3-pyatspi and x11-utils.
set -u

python=/usr/bin/python3 # Debian's, which has pyatspi
screen_w=1280
screen_h=1024
outer_w=680 # the window with its frame, as the game centres it
outer_h=433
source "$(dirname "${BASH_SOURCE[0]}")/begin.sh" "${1:-}" wayland weston Xwayland dbus-daemon /usr/libexec/at-spi-bus-launcher xprop xwininfo timeout \
    $python pyatspi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE

# --- The compositor and the accessibility bus ---------------------------------

socket=veltarin-wayland
weston --backend=headless-backend.so --use-pixman --width=$screen_w --height=$screen_h \
    --socket=$socket --xwayland --idle-time=0 --log="$work/weston.log" >/dev/null 2>&1 &
weston_pid=$!
started+=("$weston_pid")
xwayland_display() { sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" 2>/dev/null; }
if ! wait_for 30 eval '[ -S "$XDG_RUNTIME_DIR/$socket" ] && [ -n "$(xwayland_display)" ]'; then
    fail "headless Weston with Xwayland did not start"
    sed 's/^/    /' "$work/weston.log" | tail -n 10
    exit 1
fi
x_display=$(xwayland_display)

dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
started+=("$!")
wait_for 10 test -s "$work/bus" || { fail "could not start a session bus"; exit 1; }
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
started+=("$!")


# Starts the game with the given environment; sets game_pid.
start_game() {
    env "$@" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    started+=("$game_pid")
}
# Plays a race through the accessibility bus (the lower picture, lane 1, the
# stake 5000, "Марш"; then "Закрыть" and "Выход") and checks that "Выход" then
# ends the game with exit code 0.
play() {
    local rc played
    timeout 180 "$python" "$here/screen_reader.py" "$game_pid" actions
    played=$?
    failures=$((failures + played))
    if [ $played -ne 0 ]; then
        kill "$game_pid" 2>/dev/null
    elif wait_for 20 eval '! game_alive'; then
        wait "$game_pid"
        rc=$?
        if [ $rc -eq 0 ]; then
            pass "\"Выход\" ends the game with exit code 0"
        else
            fail "\"Выход\": exit code $rc (want 0)"
            sed 's/^/    /' "$work/game.err" | head -n 40
        fi
    else
        fail "the game still runs 20 s after \"Выход\""
    fi
}
# Which of Qt's platform plugins the running game loaded.
loaded() { grep -q "/platforms/$1" "/proc/$game_pid/maps" 2>/dev/null; }

# one_line DESCRIPTION WORDS PROGRAM ENV...: the program must end at once with
# exit code 1 and one line on stderr that contains the given words.
one_line() {
    local what=$1 words=$2 run=$3 rc lines
    shift 3
    timeout -s KILL 30 env "$@" "$run" >"$work/one.out" 2>"$work/one.err"
    rc=$?
    lines=$(wc -l <"$work/one.err")
    if [ $rc -eq 1 ] && [ "$lines" -eq 1 ] && grep -q "$words" "$work/one.err"; then
        pass "$what: exit code 1, one line: $(cat "$work/one.err")"
    else
        fail "$what: exit code $rc (want 1), $lines line(s) on stderr (want 1, saying \"$words\")"
        sed 's/^/    /' "$work/one.err" | head -n 5
    fi
}

# --- A Wayland session with an X server: through Xwayland --------------------

start_game DISPLAY="$x_display" WAYLAND_DISPLAY=$socket XDG_SESSION_TYPE=wayland
find_window() {
    win=$(X xwininfo -display "$x_display" -root -tree 2>/dev/null | awk -v t="\"$title\":" '$2 " " $3 == t { print $1; exit }')
    [ -n "$win" ]
}
if wait_for 30 find_window; then
    pass "in a Wayland session with an X server the window appears on Xwayland ($x_display)"
    if loaded libqxcb && ! loaded libqwayland; then
        pass "the game runs on Qt's X11 plugin"
    else
        fail "the game does not run on Qt's X11 plugin alone"
    fi
    hints=$(X xprop -display "$x_display" -id "$win" WM_NORMAL_HINTS)
    min=$(sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p' <<<"$hints")
    max=$(sed -n 's/.*maximum size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p' <<<"$hints")
    if [ "$min" = 672x409 ] && [ "$max" = 672x409 ]; then
        pass "the size is fixed: minimum and maximum 672x409"
    else
        fail "the size is fixed: minimum $min and maximum $max (want 672x409)"
    fi
    # Weston's X window manager places windows itself; the game can only ask.
    # It asks for its frame's corner, or with static gravity for its inside's,
    # the frame the window manager said it would give going round it.
    read -r ax ay <<<"$(sed -n 's/.*specified location: \(-*[0-9]*\), \(-*[0-9]*\).*/\1 \2/p' <<<"$hints")"
    fl=0 fr=$((outer_w - 672)) ft=0 fb=$((outer_h - 409))
    if grep -q 'window gravity: Static' <<<"$hints"; then
        read -r fl fr ft fb <<<"$(X xprop -display "$x_display" -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.*= //; s/,/ /gp')"
    fi
    dx=$((${ax:-0} - ${fl:-0} + (672 + ${fl:-0} + ${fr:-0}) / 2 - screen_w / 2))
    dy=$((${ay:-0} - ${ft:-0} + (409 + ${ft:-0} + ${fb:-0}) / 2 - screen_h / 2))
    if [ -n "${ax:-}" ] && [ "${dx#-}" -le 8 ] && [ "${dy#-}" -le 8 ]; then
        pass "the window asks for the middle of the screen (at $ax,$ay)"
    else
        fail "the window asks for the middle of the screen (asks for ${ax:-?},${ay:-?})"
    fi
    play
else
    fail "in a Wayland session with an X server the window appears on Xwayland ($x_display)"
    sed 's/^/    /' "$work/game.err" | head -n 5
fi

# --- Only a Wayland display: natively ----------------------------------------

start_game WAYLAND_DISPLAY=$socket
if wait_for 30 loaded libqwayland; then
    pass "with only a Wayland display the game runs on Qt's Wayland plugin"
    play
else
    fail "with only a Wayland display the game runs on Qt's Wayland plugin"
    sed 's/^/    /' "$work/game.err" | head -n 5
fi

# A Wayland session whose X server does not answer: natively all the same.
dead=987
while [ -e /tmp/.X11-unix/X$dead ] || [ -e /tmp/.X$dead-lock ]; do dead=$((dead + 1)); done
start_game DISPLAY=:$dead WAYLAND_DISPLAY=$socket XDG_SESSION_TYPE=wayland
if wait_for 30 loaded libqwayland && sleep 1 && game_alive; then
    pass "a Wayland session whose X server does not answer: the game runs on Qt's Wayland plugin"
else
    fail "a Wayland session whose X server does not answer: the game runs on Qt's Wayland plugin"
    sed 's/^/    /' "$work/game.err" | head -n 5
fi
kill "$game_pid" 2>/dev/null
wait "$game_pid" 2>/dev/null

# --- What is missing, in one line ---------------------------------------------

# A copy of the program finds its plugins where its qt.conf says: a folder
# with the X11 plugin only.
mkdir -p "$work/noplugin/plugins/platforms"
cp "$program" "$work/noplugin/"
plugins=$(dirname "$(find /usr/lib -path '*qt6/plugins/platforms/libqxcb.so' -print -quit)")
ln -s "$plugins/libqxcb.so" "$work/noplugin/plugins/platforms/"
printf '[Paths]\nPlugins=%s\n' "$work/noplugin/plugins" >"$work/noplugin/qt.conf"
one_line "only a Wayland display and no Wayland plugin" "qt6-wayland" \
    "$work/noplugin/$(basename "$program")" WAYLAND_DISPLAY=$socket
one_line "a WAYLAND_DISPLAY with no compositor behind it" "Wayland compositor" \
    "$program" WAYLAND_DISPLAY=no-such-compositor

# --- The compositor goes away under the native game ---------------------------

start_game WAYLAND_DISPLAY=$socket
if wait_for 30 loaded libqwayland && sleep 1; then
    kill -KILL "$weston_pid"
    wait "$weston_pid" 2>/dev/null
    rm -f "/tmp/.X11-unix/X${x_display#:}" "/tmp/.X${x_display#:}-lock"
    if wait_for 20 eval '! game_alive'; then
        wait "$game_pid"
        rc=$?
        lines=$(wc -l <"$work/game.err")
        if [ $rc -eq 1 ] && [ "$lines" -eq 1 ]; then
            pass "the compositor killed under the game: exit code 1, one line: $(cat "$work/game.err")"
        else
            fail "the compositor killed under the game: exit code $rc (want 1), $lines line(s) on stderr (want 1)"
            sed 's/^/    /' "$work/game.err" | head -n 5
        fi
    else
        fail "the game still runs 20 s after its compositor was killed"
    fi
else
    fail "the game did not start on Wayland again"
fi

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
