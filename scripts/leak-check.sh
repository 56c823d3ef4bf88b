#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# Looks for leaks and memory errors with valgrind's memcheck over a scripted
# session of the real game on a private X server with a window manager: the
# start screen, the race screen, the message for "Марш" with no deer chosen,
# one race on lane 1 with the stake 5000, back to the start screen, "Выход".
# It prints valgrind's error and leak figures and PASS when memcheck found no
# error and nothing definitely or indirectly lost outside the suppressions in
# scripts/suppressions/valgrind.supp (each says what it hides and why).
# Usage: scripts/leak-check.sh [BUILD_DIR]   (BUILD_DIR defaults to ./build)
# Runnable by hand; it takes a few minutes. Needs Debian's valgrind, xvfb,
# openbox, xdotool and imagemagick (scripts/setup.sh installs them).
# Exit code: 0 PASS, 1 FAIL, 2 if it could not run. The full valgrind log is
# kept as BUILD_DIR/leak-check.log.
set -u

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
build=$(cd "$build" 2>/dev/null && pwd) || { echo "no build folder ${1:-$root/build}" >&2; exit 2; }
program=$build/Veltarin
[ -x "$program" ] || { echo "no program at $program: build the game first (make build)" >&2; exit 2; }
for tool in valgrind Xvfb openbox dbus-daemon xdotool import convert timeout; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)" >&2; exit 2; }
done

log=$build/leak-check.log
work=$(mktemp -d "${TMPDIR:-/tmp}/veltarin-leaks.XXXXXX")
# shellcheck source=lib/xsession.sh
source "$root/scripts/lib/xsession.sh"
# shellcheck source=lib/game.sh
source "$root/scripts/lib/game.sh"
mkdir -m 700 "$work/runtime"


step() { echo "  $*"; }
die() { echo "FAIL: $*"; exit 1; }

ranked() { shot probe && [ "$(region probe "$(place_area 1)")" != "$unranked" ]; }

start_x || { echo "could not start Xvfb" >&2; exit 2; }
start_openbox || { echo "could not start openbox" >&2; exit 2; }
# A session bus of its own, as a desktop has, so that what the game's toolkit
# does with it is the same on every run.
dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
started+=("$!")
wait_for 10 test -s "$work/bus" || { echo "could not start a session bus" >&2; exit 2; }
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")

echo "memcheck over a scripted session of $program on $DISPLAY"
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/runtime" \
    valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect,possible \
    --errors-for-leak-kinds=definite,indirect --track-origins=yes --num-callers=40 \
    --suppressions="$root/scripts/suppressions/valgrind.supp" --gen-suppressions=all \
    --log-file="$log" "$program" >"$work/out" 2>"$work/err" &
game_pid=$!
started+=("$game_pid")

wait_for 120 find_window || die "the window did not appear under valgrind in 120 s"
wait_for 120 blue_banner || die "the start screen did not show"
step "start screen"
click "${lower_picture[@]}"
wait_for 60 red_finish || die "the race screen did not open"
step "race screen"
click "${go_button[@]}"
wait_for 60 message_box || die "\"Марш\" with no deer chosen showed no message"
X xdotool windowactivate "$info" >/dev/null 2>&1
sleep 1
X xdotool key Return
wait_for 60 no_message_box || die "Enter did not close the message"
step "message answered"
shot lined_up
unranked=$(region lined_up "$(place_area 1)")
click "${lane1_choice[@]}"
click "${stake_5000[@]}"
sleep 2
click "${go_button[@]}"
wait_for 600 ranked || die "the race was not ranked within 10 minutes"
step "race run and ranked"
click "${close_button[@]}"
wait_for 60 blue_banner || die "\"Закрыть\" did not bring the start screen back"
step "start screen again"
click "${exit_button[@]}"
wait_for 300 eval '! game_alive' || die "\"Выход\" did not end the program within 5 minutes"
wait "$game_pid"
rc=$?
step "ended with exit code $rc"

main=$(sed -n 's/^==\([0-9]*\)==.*/\1/p' "$log" | head -n 1) # the game's own lines, not a child's
figure() { sed -n "s/^==$main== *$1: *//p" "$log" | tail -n 1; }
echo "valgrind $(valgrind --version | sed 's/valgrind-//'), full log in $log:"
echo "  errors:            $(figure 'ERROR SUMMARY')"
echo "  definitely lost:   $(figure 'definitely lost')"
echo "  indirectly lost:   $(figure 'indirectly lost')"
echo "  possibly lost:     $(figure 'possibly lost')"
echo "  still reachable:   $(figure 'still reachable')"
echo "  suppressed:        $(figure 'suppressed')"
errors=$(figure 'ERROR SUMMARY' | cut -d' ' -f1)
if [ "$rc" -eq 0 ] && [ "${errors:-1}" -eq 0 ]; then
    echo "PASS: no memory error and no leak outside the suppressions"
    exit 0
fi
echo "FAIL: exit code $rc, ${errors:-?} error(s): see the suppressions valgrind proposes in $log"
exit 1
