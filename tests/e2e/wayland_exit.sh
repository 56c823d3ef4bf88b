#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# "Выход" natively on Wayland with every core busy: sway (on its X11 backend,
# inside a private Xvfb, without Xwayland) and stress-ng on every core; the
# game starts natively through Qt's Wayland plugin a number of times, "Выход"
# is clicked through the Xvfb, and each time the process must end within a
# second of its window going away, with exit code 0. A busy machine is what
# shows a hang at the end, where Qt takes its Wayland connection down.
# sway refuses to run as root: as root, sway and the game run as nobody.
# Usage: tests/e2e/wayland_exit.sh PATH/TO/Veltarin
# VELTARIN_EXIT_RUNS sets the number of runs (20 unless set).
# Prints one line per run and exits non-zero if any run failed.
# Needs Debian's sway, stress-ng, xvfb, xdotool and qt6-wayland.
set -u

runs=${VELTARIN_EXIT_RUNS:-20}
source "$(dirname "${BASH_SOURCE[0]}")/begin.sh" "${1:-}" wayland_exit sway swaymsg stress-ng Xvfb xdotool \
    setpriv /usr/bin/python3 timeout
unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE SWAYSOCK

# As root, sway and the game run as the user nobody, from a copy of the
# program that nobody can read, with a home and a runtime folder of its own.
chmod 755 "$work"
cp "$program" "$work/game"
chmod 755 "$work/game"
mkdir -m 700 "$work/runtime" "$work/home"
if [ "$(id -u)" = 0 ]; then
    chown nobody:nogroup "$work/runtime" "$work/home"
    as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
    as_player=()
fi
# The player's environment, and nothing else of ours but the sanitizers'
# options (their suppressions copied where the player can read them); each
# program runs in place of the command, so that $! is its own process.
as_player+=(env -i HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" PATH=/usr/bin:/bin)
for options in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [ -n "${!options:-}" ] || continue
    value=${!options}
    if [[ $value =~ suppressions=([^:]*) ]] && [ -r "${BASH_REMATCH[1]}" ]; then
        cp "${BASH_REMATCH[1]}" "$work/$options.supp"
        chmod 644 "$work/$options.supp"
        value=${value/"${BASH_REMATCH[0]}"/suppressions=$work/$options.supp}
    fi
    as_player+=("$options=$value")
done
# The sanitizer pass's preload, which keeps unloaded modules mapped so that
# LeakSanitizer can name what they hold (scripts/test.sh), copied where the
# player can read it.
if [ -n "${LD_PRELOAD:-}" ] && [ -r "$LD_PRELOAD" ]; then
    cp "$LD_PRELOAD" "$work/preload.so"
    chmod 755 "$work/preload.so"
    as_player+=("LD_PRELOAD=$work/preload.so")
fi

start_x || { fail "could not start Xvfb"; exit 1; }
printf 'xwayland disable\noutput * mode %dx%d\ndefault_border normal 2\n' "$screen_w" "$screen_h" >"$work/sway.config"
chmod 644 "$work/sway.config"
"${as_player[@]}" DISPLAY="$DISPLAY" WLR_BACKENDS=x11 WLR_RENDERER=pixman WLR_X11_OUTPUTS=1 \
    sway -c "$work/sway.config" >"$work/sway.log" 2>&1 &
started+=("$!")
sway_up() { ls "$work"/runtime/wayland-? "$work"/runtime/sway-ipc.*.sock >/dev/null 2>&1 || return 1; }
if ! wait_for 30 sway_up; then
    fail "sway did not start"
    sed 's/^/    /' "$work/sway.log" | tail -n 5
    exit 1
fi
socket=$(basename "$(ls "$work"/runtime/wayland-? | head -n 1)")
export SWAYSOCK
SWAYSOCK=$(ls "$work"/runtime/sway-ipc.*.sock | head -n 1)

# Every core busy for as long as the runs may take, and no longer.
stress-ng --cpu "$(nproc)" --timeout $((runs * 6 + 30)) >/dev/null 2>&1 &
started+=("$!")

# The game's client area on the screen, as sway shows it: "X Y", or nothing
# while sway shows no window of the game's process.
client_at() {
    timeout 10 swaymsg -r -t get_tree 2>/dev/null | "/usr/bin/python3" -c '
import json, sys
def views(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from views(child)
for v in views(json.load(sys.stdin)):
    if v.get("pid") == int(sys.argv[1]) and v.get("visible"):
        print(v["rect"]["x"] + v["window_rect"]["x"], v["rect"]["y"] + v["window_rect"]["y"])
        break
' "$game_pid"
}
shown() { [ -n "$(client_at)" ] || { game_alive || return 2; false; }; }
gone() { [ -z "$(client_at)" ]; }
ms() { date +%s%3N; }

for run in $(seq "$runs"); do
    "${as_player[@]}" WAYLAND_DISPLAY="$socket" "$work/game" >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    started+=("$game_pid")
    if ! wait_for 30 shown; then
        fail "run $run: the game showed no window on sway"
        sed 's/^/    /' "$work/game.err" | head -n 5
        kill -9 "$game_pid" 2>/dev/null
        continue
    fi
    read -r cx cy <<<"$(client_at)"
    # Clicked again while the window stays: a click that came before the
    # window took input is no fault of the end.
    for _ in 1 2 3 4 5; do
        X xdotool mousemove $((cx + exit_button[0])) $((cy + exit_button[1])) sleep 0.1 click 1
        wait_for 2 gone && break
    done
    if ! gone; then
        fail "run $run: the window stays after five clicks on \"Выход\""
        kill -9 "$game_pid" 2>/dev/null
        continue
    fi
    closed=$(ms)
    while game_alive && [ $(($(ms) - closed)) -lt 3000 ]; do sleep 0.05; done
    took=$(($(ms) - closed))
    if game_alive; then
        fail "run $run: the process still runs 3 s after its window went away"
        kill -9 "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
        continue
    fi
    wait "$game_pid"
    rc=$?
    if [ $rc -ne 0 ]; then
        fail "run $run: exit code $rc (want 0)"
        sed 's/^/    /' "$work/game.err" | head -n 5
    elif [ "$took" -gt 1000 ]; then
        fail "run $run: the process ended $took ms after its window went away (want at most 1000)"
    else
        pass "run $run: ended ${took} ms after its window went away, exit code 0"
    fi
done

if [ $failures -ne 0 ]; then
    echo "$failures of $runs runs failed"
    exit 1
fi
echo "all $runs runs ended"
