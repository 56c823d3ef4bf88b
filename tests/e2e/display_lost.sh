#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# The display goes away under the running game: the X server is killed while
# the game idles on the start screen, while a race is being run, and while a
# message is open, and while its stderr is a pipe nobody reads any more. Each
# time the game must end by itself with exit code 1 and one line on stderr
# (none when nobody reads it), and leave no core file: no crash, no toolkit
# chatter. The same when another program destroys the game's window (on the
# start screen, during a race) or the open message's, the display still there.
# Usage: tests/e2e/display_lost.sh PATH/TO/Veltarin
# Prints one line per check and exits non-zero if any check failed.
# Needs Debian's xvfb, openbox, xdotool and imagemagick.
set -u

source "$(dirname "${BASH_SOURCE[0]}")/begin.sh" "${1:-}" lost Xvfb openbox xdotool xprop import convert timeout
mkdir -m 700 "$work/runtime"

# The seven lanes from the start boxes (Shape2 … Shape8) to the finish line.
track_area=$((Shape16[0] - Shape2[0]))x$((Shape8[1] + Shape8[3] - Shape2[1]))+${Shape2[0]}+${Shape2[1]}

# The deer have left the line-up: the race is being run.
running() { shot probe && [ "$(region probe "$track_area")" != "$lined_up" ]; }

# Starts a private X server with a window manager and the game on it, in a
# folder of its own so that a core file would show; waits for the start screen.
# With "closed" as its second argument, the game's stderr is a pipe whose
# reader has already ended.
start_session() {
    dir=$work/$1
    mkdir -p "$dir"
    start_x || { echo "    could not start Xvfb"; return 1; }
    xserver=${started[-1]}
    start_openbox || { echo "    openbox did not start on $DISPLAY"; return 1; }
    : >"$dir/err"
    if [ "${2:-}" = closed ]; then
        (cd "$dir" && ulimit -c unlimited && exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY \
            XDG_RUNTIME_DIR="$work/runtime" "$program" 2> >(exec true) >out) &
    else
        (cd "$dir" && ulimit -c unlimited && exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY \
            XDG_RUNTIME_DIR="$work/runtime" "$program" >out 2>err) &
    fi
    game_pid=$!
    started+=("$game_pid")
    wait_for 30 find_window || { echo "    no window on $DISPLAY"; sed 's/^/    /' "$dir/err"; return 1; }
    wait_for 15 blue_banner || { echo "    no greeting on $DISPLAY"; return 1; }
}

# Kills the X server and checks how the game ended: with the given number of
# lines on stderr, one unless said.
lose_display() {
    local what=$1 want=${2:-1} rc lines
    kill -KILL "$xserver"
    wait "$xserver" 2>/dev/null
    # A killed server leaves its socket and lock behind: they would hold its
    # display number for ever.
    rm -f "/tmp/.X11-unix/X${DISPLAY#:}" "/tmp/.X${DISPLAY#:}-lock"
    if ! wait_for 20 eval '! game_alive'; then
        fail "$what: the game is still running 20 s after its display went away"
        return
    fi
    wait "$game_pid"
    rc=$?
    lines=$(wc -l <"$dir/err")
    if [ $rc -eq 1 ] && [ "$lines" -eq "$want" ] && [ -z "$(find "$dir" -name 'core*')" ]; then
        pass "$what: exit code 1, $lines line(s): $(cat "$dir/err")"
    else
        fail "$what: exit code $rc (want 1), $lines line(s) on stderr (want $want)"
        sed 's/^/    /' "$dir/err" | head -n 20
    fi
}

# --- Idle on the start screen -------------------------------------------------
if start_session idle; then
    lose_display "display lost on the start screen"
else
    fail "the game did not show its start screen"
fi

# --- During a race ------------------------------------------------------------

# during_a_race COMMAND...: opens the race screen, starts a race on lane 1
# and, while the deer run, does COMMAND.
during_a_race() {
    click "${lower_picture[@]}"
    if wait_for 15 red_finish; then
        click "${lane1_choice[@]}"
        sleep 0.3
        shot lined_up
        lined_up=$(region lined_up "$track_area")
        click "${go_button[@]}"
        if wait_for 3 running; then
            "$@"
        else
            fail "\"Марш\" did not start a race"
        fi
    else
        fail "a click on the lower picture did not open the race screen"
    fi
}

if start_session race; then
    during_a_race lose_display "display lost during a race"
else
    fail "the game did not show its start screen"
fi

# --- A message open -----------------------------------------------------------
# with_a_message COMMAND...: opens the race screen, has "Марш" refuse for
# want of a chosen deer and, while its message is open ($info), does COMMAND.
with_a_message() {
    click "${lower_picture[@]}"
    if wait_for 15 red_finish; then
        click "${go_button[@]}"
        if wait_for 15 message_box; then
            "$@"
        else
            fail "\"Марш\" with no deer chosen did not open a message"
        fi
    else
        fail "a click on the lower picture did not open the race screen"
    fi
}

if start_session message; then
    with_a_message lose_display "display lost while a message is open"
else
    fail "the game did not show its start screen"
fi

# --- Nobody reads stderr any more ---------------------------------------------
if start_session closed closed; then
    lose_display "display lost with stderr a pipe nobody reads" 0
else
    fail "the game did not show its start screen"
fi

# --- Another program destroys the game's window -------------------------------

# Destroys the window (xdotool windowclose) while the X server runs on, and
# checks that the game ended by itself with exit code 1 and one line saying so.
lose_window() {
    local what=$1 window=$2 rc lines
    X xdotool windowclose "$window"
    if ! wait_for 20 eval '! game_alive'; then
        fail "$what: the game is still running 20 s after its window was destroyed"
        kill -KILL "$game_pid"
        return
    fi
    wait "$game_pid"
    rc=$?
    lines=$(wc -l <"$dir/err")
    if [ $rc -eq 1 ] && [ "$lines" -eq 1 ] && grep -q "destroyed the game's window" "$dir/err" \
        && [ -z "$(find "$dir" -name 'core*')" ]; then
        pass "$what: exit code 1, one line: $(cat "$dir/err")"
    else
        fail "$what: exit code $rc (want 1), $lines line(s) on stderr (want 1 saying the window was destroyed)"
        sed 's/^/    /' "$dir/err" | head -n 20
    fi
}

if start_session destroyed-idle; then
    lose_window "the window destroyed on the start screen" "$win"
else
    fail "the game did not show its start screen"
fi
if start_session destroyed-race; then
    during_a_race lose_window "the window destroyed during a race" "$win"
else
    fail "the game did not show its start screen"
fi
if start_session destroyed-message; then
    lose_message() { lose_window "the open message's window destroyed" "$info"; }
    with_a_message lose_message
else
    fail "the game did not show its start screen"
fi

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
