# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# Driving the real game on a private X server, for the end-to-end tests and
# the leak check. Source it after xsession.sh, with $program the game's path;
# start the game with its pid in $game_pid, and find_window sets $win.

title="Вельтарин 2000"

failures=0
pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { # check DESCRIPTION COMMAND...: one line for the outcome of COMMAND
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

find_window() {
    win=$(X xdotool search --all --pid "$game_pid" --name "^$title\$" 2>/dev/null | head -n 1)
    [ -n "$win" ]
}

# Running, and not a dead process that is only waiting to be reaped.
game_alive() {
    local state
    state=$(sed 's/.*) //' "/proc/$game_pid/stat" 2>/dev/null | cut -d' ' -f1)
    [ -n "$state" ] && [ "$state" != Z ]
}

click() { X xdotool mousemove --window "$win" "$1" "$2" click 1 2>/dev/null; }

# Screenshots of the game's client area, their pixels and fingerprints of
# their parts.
shot() { X import -window "$win" "$work/$1.png" 2>/dev/null; }
pixel() { # pixel SHOT X Y: "r,g,b"
    X convert "$work/$1.png" -format "%[fx:int(255*p{$2,$3}.r+.5)],%[fx:int(255*p{$2,$3}.g+.5)],%[fx:int(255*p{$2,$3}.b+.5)]" info:
}
region() { X convert "$work/$1.png" -crop "$2" +repage rgb:- | md5sum | cut -d' ' -f1; } # region SHOT WxH+X+Y

red_finish() { shot probe && [ "$(pixel probe "${finish_line[@]}")" = "255,0,0" ]; }
blue_banner() { shot probe && [ "$(pixel probe "${banner[@]}")" = "0,0,255" ]; }

# An information message is open: its window in $info.
message_box() { info=$(X xdotool search --all --pid "$game_pid" --name '^Information$' 2>/dev/null | head -n 1); [ -n "$info" ]; }
no_message_box() { ! X xdotool search --all --pid "$game_pid" --name '^Information$' >/dev/null 2>&1; }

# Where the controls are and the game's numbers, as the game itself has them.
# A script that only finds the window and checks what it says (the installed
# package's test, which has no build beside it) sets game_layout=none first.
if [ "${game_layout:-}" != none ]; then
    # The build writes the table next to the tests (tests/e2e/game_table.cpp).
    # Each control is an array (left top width height) in client coordinates,
    # named as in the game: Button3, RadioButton13 …
    game_table=${VELTARIN_GAME_TABLE:-$(dirname "$program")/tests/game.table}
    if [ ! -r "$game_table" ]; then
        echo "FAIL: no table of the game's layout at $game_table (it is built with the tests;" \
            "VELTARIN_GAME_TABLE names another)"
        exit 1
    fi
    # shellcheck source=/dev/null
    source "$game_table"

    # at CONTROL DX DY: a point DX, DY from the control's upper left corner, in
    # client coordinates; "mid" for the middle of its width or height.
    at() {
        local -n box=$1
        local dx=$2 dy=$3
        [ "$dx" = mid ] && dx=$((box[2] / 2))
        [ "$dy" = mid ] && dy=$((box[3] / 2))
        echo $((box[0] + dx)) $((box[1] + dy))
    }

    # The points the scripts click and look at.
    read -ra lower_picture <<<"$(at SpeedButton1 mid mid)"
    read -ra exit_button <<<"$(at Button1 mid mid)"     # "Выход"
    read -ra lane1_choice <<<"$(at RadioButton1 6 mid)" # the option circle of lane 1
    read -ra stake_5000 <<<"$(at RadioButton13 6 mid)"
    read -ra stake_all <<<"$(at RadioButton15 6 mid)"   # "все"
    read -ra line_up_button <<<"$(at Button2 mid mid)"  # "Настарт/Внимание"
    read -ra go_button <<<"$(at Button3 mid mid)"       # "Марш"
    read -ra close_button <<<"$(at Button4 mid mid)"    # "Закрыть"
    read -ra finish_line <<<"$(at Shape16 mid 10)"      # red, in lane 1
    read -ra banner <<<"$(at StaticText1 4 30)"         # blue, beside the greeting
    # place_area LANE: the place label beside the lane with room round it, as a
    # crop geometry (WxH+X+Y): its text may be wider than the label was.
    place_area() {
        local -n box=Label$1
        echo "$((box[2] + 6))x$((box[3] + 3))+$((box[0] - 3))+$((box[1] - 1))"
    }
fi
