#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# End-to-end checks of the real program on private X servers: the window as
# the window manager sees it, a play-through with real clicks read back over
# the accessibility bus as a screen reader reads it, a play-through by
# keyboard alone, the start without a display, and a race on a bare X server
# with no window manager.
# Usage: tests/e2e/run.sh PATH/TO/Veltarin
# Prints one line per check and exits non-zero if any check failed.
# Needs Debian's xvfb, openbox, xdotool, x11-utils, imagemagick, dbus,
# at-spi2-core and python3-pyatspi.
set -u

screen_w=1280
screen_h=1024
client_w=672
client_h=409
source "$(dirname "${BASH_SOURCE[0]}")/begin.sh" "${1:-}" e2e Xvfb openbox xdotool xwininfo xprop import convert timeout dbus-daemon \
    /usr/libexec/at-spi-bus-launcher pyatspi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mkdir -m 700 "$work/runtime"

# Starts the game (as the given path) on $DISPLAY; sets game_pid.
start_game() {
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/runtime" "$1" >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    started+=("$game_pid")
}

# Waits for the game to end by itself and sets game_rc; false if it did not.
game_ended() {
    wait_for 15 eval '! game_alive' || return 1
    wait "$game_pid"
    game_rc=$?
    return 0
}

message_focused() { [ "$(X xdotool getactivewindow 2>/dev/null)" = "$info" ]; }
message_width() { X xwininfo -id "$info" | awk '/^ *Width:/ { print $2 }'; }

# Answers the open message with Enter once it has the keyboard.
answer_message() {
    if ! wait_for 5 message_focused; then
        X xdotool windowactivate "$info" >/dev/null 2>&1
        wait_for 10 message_focused || return 1
    fi
    X xdotool key Return && wait_for 15 no_message_box
}

# What a screen reader reads on the race screen: "name=value" lines (place1 …
# place7, wallet, pot, winnings, race_screen, lane, stake, times1 … times7).
look() { seen=$(timeout 20 /usr/bin/python3 "$here/screen_reader.py" "$game_pid" read 2>/dev/null) && [ -n "$seen" ]; }
value() { sed -n "s/^$1=//p" <<<"$seen"; }
places() { local lane; for lane in 1 2 3 4 5 6 7; do value place$lane; done | tr '\n' ' '; }

# True once the seven places read 1 … 7, each once: a race has been ranked
# and the window takes events again.
ranked() {
    game_alive || return 2
    look || return 1
    [ "$(places | tr ' ' '\n' | sed '/^$/d' | sort | tr '\n' ' ')" = "1 2 3 4 5 6 7 " ]
}
lined_up() { look && [ "$(places)" = "0 0 0 0 0 0 0 " ]; }
# The change of the wallet for the chosen deer's place and the stake, by the
# table of winnings the game shows (read with the rest: times1 … times7).
payout() { echo $(($(value "times$1") * $2)); }

# settled STAKE WALLET_BEFORE: the pot, the winnings and the wallet read back
# as numbers that agree with the payout for lane 1's place.
settled() {
    local place change
    place=$(value place1)
    change=$(payout "$place" "$1")
    check "the pot reads $((7 * $1)) (is $(value pot))" [ "$(value pot)" = "$((7 * $1))" ]
    check "lane 1 came $place: the winnings read $change (is $(value winnings))" [ "$(value winnings)" = "$change" ]
    check "the wallet reads $(($2 + change)) (is $(value wallet))" [ "$(value wallet)" = "$(($2 + change))" ]
}

# --- No display ---------------------------------------------------------------

# no_display DESCRIPTION ENV...: the program must end at once with one line on
# stderr and an exit code of its own, not a signal, and leave no core file.
no_display() {
    local what=$1
    shift
    local dir=$work/nodisplay.$RANDOM rc lines
    mkdir -p "$dir"
    (cd "$dir" && timeout -s KILL 20 env "$@" "$program" >out 2>err)
    rc=$?
    lines=$(wc -l <"$dir/err")
    if [ $rc -ne 0 ] && [ $rc -lt 128 ] && [ "$lines" -eq 1 ] && [ -s "$dir/err" ] \
        && [ -z "$(find "$dir" -name 'core*')" ]; then
        pass "$what: exit code $rc, one line: $(cat "$dir/err")"
    else
        fail "$what: exit code $rc (want 1 … 127), $lines line(s) on stderr (want 1)"
        sed 's/^/    /' "$dir/err" | head -n 5
    fi
}

no_display "no DISPLAY" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
dead=987
while [ -e /tmp/.X11-unix/X$dead ] || [ -e /tmp/.X$dead-lock ]; do dead=$((dead + 1)); done
no_display "DISPLAY=:$dead with no server there" -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:$dead

# --- With a window manager ----------------------------------------------------

if ! start_x; then
    fail "could not start Xvfb"
    exit 1
fi
if ! start_openbox; then
    fail "openbox did not start on $DISPLAY"
    exit 1
fi
if ! start_accessibility_bus; then
    fail "the accessibility bus did not start"
    exit 1
fi
start_game "$program"
if ! wait_for 30 find_window; then
    fail "the window \"$title\" appears"
    sed 's/^/    /' "$work/game.err" | head -n 5
    exit 1
fi
pass "the window \"$title\" appears"

frame_known() { X xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= '; }
actions_known() { X xprop -id "$win" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | grep -q '= '; }
wait_for 20 frame_known
wait_for 20 actions_known

client_size() { X xwininfo -id "$win" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w "x" h }'; }
client_origin() { X xwininfo -id "$win" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x, y }'; }

size=$(client_size)
check "client area is ${client_w}x${client_h} (is $size)" [ "$size" = "${client_w}x${client_h}" ]

# The frame that the window manager drew must sit in the middle of the screen.
read -r cx cy <<<"$(client_origin)"
read -r fl fr ft fb <<<"$(X xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')"
outer_cx=$((cx - fl + (client_w + fl + fr) / 2))
outer_cy=$((cy - ft + (client_h + ft + fb) / 2))
dx=$((outer_cx - screen_w / 2))
dy=$((outer_cy - screen_h / 2))
check "centred: the frame's centre ($outer_cx,$outer_cy) is within 8 px of the screen's" \
    [ "${dx#-}" -le 8 -a "${dy#-}" -le 8 ]

hints=$(X xprop -id "$win" WM_NORMAL_HINTS)
min=$(sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p' <<<"$hints")
max=$(sed -n 's/.*maximum size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p' <<<"$hints")
check "size hints: minimum $min and maximum $max are both ${client_w}x${client_h}" \
    [ "$min" = "${client_w}x${client_h}" -a "$max" = "${client_w}x${client_h}" ]

# The window can be moved, minimized and closed, but neither resized nor
# maximized.
actions=$(X xprop -id "$win" _NET_WM_ALLOWED_ACTIONS)
allowed() {
    local action
    for action in MOVE MINIMIZE CLOSE; do grep -q "_NET_WM_ACTION_$action\b" <<<"$actions" || return 1; done
    ! grep -q -E "_NET_WM_ACTION_(RESIZE|MAXIMIZE_HORZ|MAXIMIZE_VERT)\b" <<<"$actions"
}
check "the window manager offers move, minimize and close, but no resize and no maximize" allowed

# Asks for a new size, then for a move; once the move has been carried out the
# window manager has dealt with the resize request that came before it.
read -r x0 y0 <<<"$(client_origin)"
moved() { [ "$(client_origin)" != "$x0 $y0" ]; }
X xdotool windowsize "$win" 800 600 windowmove "$win" 40 40
if wait_for 10 moved; then
    size=$(client_size)
    check "a resize to 800x600 leaves the client area ${client_w}x${client_h} (is $size)" \
        [ "$size" = "${client_w}x${client_h}" ]
else
    fail "the window manager did not carry out a move request after the resize request"
fi
X xdotool windowmove "$win" $((x0 - fl)) $((y0 - ft))

class=$(X xprop -id "$win" WM_CLASS)
check "WM_CLASS names the program \"Veltarin\" ($class)" grep -q '"Veltarin"' <<<"$class"

# Play-through.
check "the start screen shows the greeting" wait_for 15 blue_banner
no_track() { [ "$(pixel probe "${finish_line[@]}")" != "255,0,0" ]; }
check "the start screen shows no track" no_track
click "${lower_picture[@]}"
check "a click on the lower picture opens the race screen (red finish line)" wait_for 15 red_finish

click "${go_button[@]}"
if wait_for 15 message_box; then
    pass "\"Марш\" with no deer chosen shows \"Information\""
    width_choose=$(message_width)
    check "Enter closes the message" answer_message
else
    fail "\"Марш\" with no deer chosen shows \"Information\""
fi

check "a screen reader reads the seven places as 0 before the race" wait_for 10 lined_up
check "it reads the wallet as $StartingWallet ($(value wallet))" [ "$(value wallet)" = "$StartingWallet" ]
click "${lane1_choice[@]}"
click "${stake_5000[@]}"
chosen() { look && [ "$(value lane)" = 1 ] && [ "$(value stake)" = 5000 ]; }
check "clicks choose lane 1 and the stake 5000" wait_for 10 chosen

click "${go_button[@]}"
if wait_for 120 ranked; then
    pass "\"Марш\" runs a race; the places read 1 … 7, each once ($(places))"
    settled 5000 "$StartingWallet"
else
    fail "\"Марш\" runs a race; the places read 1 … 7, each once"
fi

click "${go_button[@]}"
if wait_for 15 message_box; then
    pass "a second \"Марш\" without a line-up shows \"Information\""
    width_return=$(message_width)
    check "it is the longer \"return the deer\" message (${width_return} px wide, the other ${width_choose:-?} px)" \
        [ "${width_return:-0}" -gt "${width_choose:-10000}" ]
    check "Enter closes the message" answer_message
else
    fail "a second \"Марш\" without a line-up shows \"Information\""
fi

click "${close_button[@]}"
check "\"Закрыть\" brings the start screen back" wait_for 15 blue_banner

click "${exit_button[@]}"
if game_ended; then
    check "\"Выход\" ends the program with exit code 0 (is $game_rc)" [ "$game_rc" -eq 0 ]
else
    fail "\"Выход\" ends the program"
fi

# --- A bare X server: nothing gives the window the focus ----------------------

if ! start_x; then
    fail "could not start a second Xvfb"
    exit 1
fi
# The title comes from the program file's name: a link named VELTARIN.bin
# still makes "Veltarin".
ln -s "$program" "$work/VELTARIN.bin"
start_game "$work/VELTARIN.bin"
if wait_for 30 find_window; then
    pass "without a window manager the window appears"
    class=$(X xprop -id "$win" WM_CLASS)
    check "run as VELTARIN.bin, WM_CLASS still names \"Veltarin\" ($class)" grep -q '"Veltarin"' <<<"$class"

    click "${lower_picture[@]}"
    check "the first click opens the race screen" wait_for 15 red_finish
    # The first click activated the window, which puts the starting sum in the wallet.
    check "the seven places read 0 before the race" wait_for 10 lined_up
    check "the wallet reads $StartingWallet ($(value wallet))" [ "$(value wallet)" = "$StartingWallet" ]
    # "все" reads the wallet back from its text, which fails on anything but
    # a number.
    click "${lane1_choice[@]}"
    click "${stake_all[@]}"
    click "${go_button[@]}"
    if wait_for 120 ranked; then
        pass "a race on the stake \"все\" runs and is ranked ($(places))"
        settled "$StartingWallet" "$StartingWallet" # "все" stakes the whole wallet
    else
        fail "a race on the stake \"все\" runs and is ranked"
    fi
    check "the program is still running after the race" game_alive
    click "${exit_button[@]}"
    if game_ended; then
        check "\"Выход\" ends the program with exit code 0 (is $game_rc)" [ "$game_rc" -eq 0 ]
    else
        fail "\"Выход\" ends the program"
    fi
else
    fail "without a window manager the window appears"
fi

# --- The keyboard alone, read by a screen reader -------------------------------

if start_x && start_openbox; then
    start_game "$program"
    if wait_for 30 find_window; then
        # The keyboard goes to the window that has the focus.
        X xdotool windowactivate "$win" >/dev/null 2>&1
        if timeout 300 /usr/bin/python3 "$here/screen_reader.py" "$game_pid" keyboard >"$work/keyboard.out" 2>&1; then
            pass "a whole game by keyboard alone, every step read over the accessibility bus"
        else
            fail "a whole game by keyboard alone, every step read over the accessibility bus:"
            grep -v '^PASS' "$work/keyboard.out" | sed 's/^/    /' | head -n 20
        fi
        if game_ended; then
            check "\"Выход\" by Enter ends the program with exit code 0 (is $game_rc)" [ "$game_rc" -eq 0 ]
        else
            fail "\"Выход\" by Enter ends the program"
        fi
    else
        fail "the window appears for the keyboard play-through"
    fi
else
    fail "could not start a third X server with a window manager"
fi

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
