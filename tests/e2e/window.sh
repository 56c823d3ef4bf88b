#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# The window's size and place where the window manager does not keep them, and
# what it tells the desktop of itself (desktop id, icon name, Motif hints):
# on a bare X server and under i3 (a tiling window manager) another client's
# resize is undone within a second, and under i3 the window floats, also after
# the player's tiling toggle; under a window manager that tells the window's
# frame only 200 ms after it is asked (late_frame_wm) the frame still ends up
# in the middle of the screen, to a pixel.
# Usage: tests/e2e/window.sh PATH/TO/Veltarin PATH/TO/late_frame_wm
# Prints one line per check and exits non-zero if any check failed.
# Needs Debian's xvfb, i3-wm, xdotool and x11-utils.
set -u

screen_w=1280
screen_h=1024
source "$(dirname "${BASH_SOURCE[0]}")/begin.sh" "${1:-}" e2e_window Xvfb i3 i3-msg xdotool xwininfo xprop timeout
late_wm=${2:?usage: window.sh PATH/TO/Veltarin PATH/TO/late_frame_wm}
mkdir -m 700 "$work/runtime"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
desktop_entry=$(basename "$(ls "$here"/../../resources/*.desktop)" .desktop)
client_w=${ClientArea[2]}
client_h=${ClientArea[3]}

start_game() {
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/runtime" "$program" >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    started+=("$game_pid")
    wait_for 30 find_window
}
stop_game() { kill "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null; }

client_size() { X xwininfo -id "$win" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w "x" h }'; }
at_its_size() { [ "$(client_size)" = "${client_w}x${client_h}" ]; }

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# True if the window is back at its size within a second of the time (in ms)
# given; sets back_after to the milliseconds it took.
back_within_a_second() {
    local since=$1
    while [ $(($(now_ms) - since)) -le 1000 ]; do
        at_its_size && { back_after=$(($(now_ms) - since)); return 0; }
        sleep 0.05
    done
    return 1
}

# resized_back WHERE: another client resizes the window to 500x300 and to
# 1000x700; each time it must be back at its size within a second.
resized_back() {
    local size
    for size in "500 300" "1000 700"; do
        wait_for 10 at_its_size
        # shellcheck disable=SC2086
        X xdotool windowsize "$win" $size
        since=$(now_ms)
        if back_within_a_second "$since"; then
            pass "$1: resized to ${size/ /x} by another client, back at ${client_w}x${client_h} in $back_after ms"
        else
            fail "$1: resized to ${size/ /x} by another client, still $(client_size) a second later"
        fi
    done
}

# The client area's top-left corner on the screen.
origin() { X xwininfo -id "$win" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x, y }'; }
steady() { local a; a=$(origin); sleep 0.3; [ "$(origin)" = "$a" ]; }
at_its_place() { at_its_size && [ "$(origin)" = "$1" ] && steady; }
# The breadths of the frame a window manager that says nothing of it (i3)
# puts round the window, from the window it puts the game's into: left,
# right, top, bottom.
parent_frame() {
    local parent px py pw ph cx cy
    parent=$(X xwininfo -children -id "$win" | awk '/Parent window id:/ { print $4 }')
    read -r px py pw ph <<<"$(X xwininfo -id "$parent" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x, y, w, h }')"
    read -r cx cy <<<"$(origin)"
    echo $((cx - px)) $((px + pw - cx - client_w)) $((cy - py)) $((py + ph - cy - client_h))
}
# centred WHAT LEFT RIGHT TOP BOTTOM: once the window stands still, the frame
# of the given breadths round its client area is in the middle of the screen
# within a pixel: the space left free on its left and on its right differ by
# at most a pixel, and so do those above and below it.
centred() {
    local what=$1 cx cy left top right bottom dx dy
    if ! wait_for 10 steady; then
        fail "$what: the window stands still"
        return
    fi
    read -r cx cy <<<"$(origin)"
    left=$((cx - $2))
    top=$((cy - $4))
    right=$((screen_w - (cx + client_w + $3)))
    bottom=$((screen_h - (cy + client_h + $5)))
    dx=$((left - right))
    dy=$((top - bottom))
    check "$what: centred within a pixel (left $left, right $right, top $top, bottom $bottom px free)" \
        [ "${dx#-}" -le 1 -a "${dy#-}" -le 1 ]
}

# --- No window manager ------------------------------------------------------

if start_x && start_game; then
    # Nothing frames the window: the client area itself is in the middle.
    centred "no window manager: the window" 0 0 0 0
    # Task bars and desktops match the window to its desktop entry by these.
    for property in _GTK_APPLICATION_ID _KDE_NET_WM_DESKTOP_FILE; do
        said=$(X xprop -id "$win" $property)
        check "$property names the desktop entry $desktop_entry ($said)" \
            grep -q "= \"$desktop_entry\"\$" <<<"$said"
    done
    # The task bar's and icon box's name is the application's title, from
    # the program file's name (its first letter kept, the rest lower case);
    # the window's title stays the game's.
    file=$(basename "$program")
    file=${file%%.*}
    app_title=${file:0:1}$(tr '[:upper:]' '[:lower:]' <<<"${file:1}")
    for property in _NET_WM_ICON_NAME WM_ICON_NAME; do
        said=$(X xprop -id "$win" $property)
        check "$property is the application's title $app_title ($said)" grep -q "= \"$app_title\"\$" <<<"$said"
    done
    said=$(X xprop -id "$win" _NET_WM_NAME)
    check "the window's title stays the game's ($said)" grep -q "= \"$title\"\$" <<<"$said"
    # Motif's hints: flags, functions, decorations. Neither the resize
    # function (2) nor resize handles (4) are offered (or, where the field
    # lists what is taken away, bit 1, they are taken away).
    read -r flags functions decorations _ <<<"$(X xprop -id "$win" _MOTIF_WM_HINTS | sed 's/.*= //; s/,/ /g')"
    no_resizing() {
        (( (flags & 3) == 3 )) &&
            (( ((functions & 1) != 0) == ((functions & 2) != 0) )) &&
            (( ((decorations & 1) != 0) == ((decorations & 4) != 0) ))
    }
    check "_MOTIF_WM_HINTS offer no resizing (flags $flags, functions $functions, decorations $decorations)" no_resizing
    resized_back "no window manager"
    check "no window manager: the game still runs" game_alive
    stop_game
else
    fail "no window manager: the window appears"
fi

# --- i3 ---------------------------------------------------------------------

# A plain i3 with no bar, reachable by i3-msg on a socket of its own.
cat >"$work/i3.config" <<EOF
ipc-socket $work/i3.sock
font pango:DejaVu Sans 8
EOF
i3_up() { i3-msg -s "$work/i3.sock" -t get_version >/dev/null 2>&1; }
floating() { # the window's container in i3's tree is a floating one
    i3-msg -s "$work/i3.sock" -t get_tree | python3 -c '
import json, sys
def walk(node, floating):
    if node.get("window") == int(sys.argv[1]):
        sys.exit(0 if floating else 1)
    for child in node.get("nodes", []):
        walk(child, floating)
    for child in node.get("floating_nodes", []):
        walk(child, True)
walk(json.load(sys.stdin), False)
sys.exit(1)' "$win"
}
if start_x && { i3 -c "$work/i3.config" >"$work/i3.log" 2>&1 & started+=("$!"); wait_for 20 i3_up; }; then
    if start_game; then
        check "i3: the window floats" wait_for 10 floating
        check "i3: the window is ${client_w}x${client_h} (is $(client_size))" wait_for 10 at_its_size
        resized_back "i3"
        wait_for 10 steady
        before=$(origin)
        i3-msg -s "$work/i3.sock" "[id=$win] floating toggle" >/dev/null
        since=$(now_ms)
        if back_within_a_second "$since" && floating; then
            pass "i3: the tiling toggle leaves the window floating at ${client_w}x${client_h} in $back_after ms"
        else
            fail "i3: the tiling toggle leaves the window floating at ${client_w}x${client_h} (is $(client_size))"
        fi
        if wait_for 5 at_its_place "$before"; then
            pass "i3: after the tiling toggle the window is back where it stood ($before)"
        else
            fail "i3: after the tiling toggle the window is back where it stood ($before; is $(origin), $(client_size))"
        fi
        # The player asks i3 to make the window full-screen ($mod+f), twice:
        # each time the window refuses and stands where it stood, its frame
        # (i3's container round it) in the middle.
        for press in first second; do
            i3-msg -s "$work/i3.sock" "[id=$win] fullscreen toggle" >/dev/null
            sleep 0.5
            if wait_for 5 at_its_place "$before"; then
                pass "i3: after the $press full-screen request the window is back where it stood ($before)"
            else
                fail "i3: after the $press full-screen request the window is back where it stood ($before; is $(origin), $(client_size))"
            fi
        done
        read -r fl fr ft fb <<<"$(parent_frame)"
        centred "i3: after the full-screen requests, the frame ($fl $fr $ft $fb)" "$fl" "$fr" "$ft" "$fb"
        check "i3: the game still runs" game_alive
        stop_game
    else
        fail "i3: the window appears"
    fi
else
    fail "i3 did not start"
fi

# --- Window managers that tell the frame late, or tell no frame -------------

# framed_by NAME DELAY_MS LEFT RIGHT TOP BOTTOM [unasked]: under late_frame_wm
# telling that frame after that delay, the frame ends up in the middle.
framed_by() {
    local name=$1
    shift
    if start_x && start_wm "$late_wm" "$@"; then
        if start_game; then
            frame_told() { X xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= '; }
            if wait_for 10 frame_told; then
                centred "$name: the frame" "$2" "$3" "$4" "$5"
            else
                fail "$name: the window manager told the frame"
            fi
            stop_game
        else
            fail "$name: the window appears"
        fi
    else
        fail "$name: the window manager did not start"
    fi
}
# A frame unlike any the game could guess, told 200 ms after it is asked.
framed_by "late frame" 200 7 5 31 4
# A frame of no breadth is a frame: told at once when asked, told late, and
# told only once the window is mapped.
framed_by "no frame told at once" 0 0 0 0 0
framed_by "no frame told late" 200 0 0 0 0
framed_by "no frame told after mapping" 200 0 0 0 0 unasked

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
