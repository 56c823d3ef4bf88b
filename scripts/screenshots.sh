#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# Makes the README's two screenshots, docs/start-screen.png and
# docs/race-screen.png, from the built game on a private X server with
# openbox: the window with its frame, the start screen as it opens, and the
# race screen after one race on lane 4 with the stake 2000 (the places and the
# wallet come out as that race ran).
# Usage: scripts/screenshots.sh [BUILD_DIR [OUT_DIR]]   (./build and ./docs by default)
# Needs Debian's xvfb, openbox, xdotool and imagemagick (scripts/setup.sh
# installs them). Look at the pictures before you commit them.
set -u

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" 2>/dev/null && pwd) || { echo "no build folder ${1:-$root/build}" >&2; exit 2; }
out=${2:-$root/docs}
program=$build/Veltarin
[ -x "$program" ] || { echo "no program at $program: build the game first (make build)" >&2; exit 2; }
for tool in Xvfb openbox xdotool xprop import convert timeout; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/veltarin-shots.XXXXXX")
# shellcheck source=lib/xsession.sh
source "$root/scripts/lib/xsession.sh"
# shellcheck source=lib/game.sh
source "$root/scripts/lib/game.sh"
mkdir -m 700 "$work/runtime"
die() { echo "FAIL: $*" >&2; exit 1; }

start_x || die "could not start Xvfb"
start_openbox || die "could not start openbox"
# No session bus: the game needs none to be seen.
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work/runtime" \
    "$program" >/dev/null 2>"$work/err" &
game_pid=$!
started+=("$game_pid")
wait_for 30 find_window || die "the window did not appear"
wait_for 30 blue_banner || die "the start screen did not show"

# The window with the frame that openbox gives it, once the focus frame on
# "Выход" has been drawn.
frame_shot() {
    sleep 1
    X import -frame -window "$win" "$out/$1.png" || die "could not take $1.png"
    echo "$out/$1.png: $(X identify -format '%wx%h' "$out/$1.png")"
}
mkdir -p "$out"
frame_shot start-screen

click "${lower_picture[@]}"
wait_for 30 red_finish || die "the race screen did not open"
shot lined_up
unranked=$(region lined_up "$(place_area 1)")
read -ra lane4_choice <<<"$(at RadioButton4 6 mid)"
read -ra stake_2000 <<<"$(at RadioButton12 6 mid)"
click "${lane4_choice[@]}"
click "${stake_2000[@]}"
click "${go_button[@]}"
ranked() { shot probe && [ "$(region probe "$(place_area 1)")" != "$unranked" ]; }
wait_for 60 ranked || die "the race was not ranked within a minute"
frame_shot race-screen

click "${exit_button[@]}"
wait_for 30 eval '! game_alive' || die "\"Выход\" did not end the game"
