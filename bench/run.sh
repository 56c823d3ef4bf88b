#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# Measures the game side by side with a bare Qt 6 Widgets window of the same
# size with one button (bench/bare, built by the same compiler with the same
# flags), on one private X server with a window manager, and prints a table
# with both, their ratio and PASS or FAIL for each goal:
#   start-up to the first painted window    at most 1.10 x the bare window,
#     in time and in processor time, with only a session bus and again with
#     the accessibility bus switched on
#   instructions to the first paint         at most 1.10 x the bare window,
#     counted by valgrind's callgrind (steady where times scatter) in two font
#     set-ups: older faces of the free faces' names beside Liberation 2, and
#     Liberation 2 alone (bench/count.sh, which CI runs)
#   peak memory of start, three races, exit at most 1.10 x the bare window
#   processor time while idle for 10 s      0 on the race screen, after a race
#   race duration over 20 races             median 2 to 4 s
# Usage: bench/run.sh [BUILD_DIR] [--runs N] [--counts N] [--sessions N] [--races N]
#   --runs N      start-ups of each program (default 20, after 2 not counted)
#   --counts N    start-ups of each under callgrind per font set-up (default 2;
#                 the counts of one program differ by about 0.1 %)
#   --sessions N  sessions of each program for the memory (default 3)
#   --races N     races for the race duration (default 20)
# Start-ups and sessions alternate between the two programs, so that a busy
# machine weighs on both alike. The times, the memory and the race are
# measured with the machine's fonts as they are. Needs Debian's xvfb, openbox, xdotool,
# x11-utils, imagemagick and time (scripts/setup.sh installs them).
# Exit code 0 if every goal is met, 1 if one is not, 2 if it could not run.
set -u

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
    build=$(cd "$1" && pwd)
    shift
fi
runs=20 counts=2 sessions=3 races=20
while [ $# -gt 0 ]; do
    case $1 in
    --runs) runs=$2; shift 2 ;;
    --counts) counts=$2; shift 2 ;;
    --sessions) sessions=$2; shift 2 ;;
    --races) races=$2; shift 2 ;;
    *) echo "usage: bench/run.sh [BUILD_DIR] [--runs N] [--counts N] [--sessions N] [--races N]" >&2; exit 2 ;;
    esac
done

for tool in Xvfb openbox dbus-daemon xdotool xprop import convert timeout cmake /usr/bin/time valgrind; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)" >&2; exit 2; }
done
[ -f "$build/CMakeCache.txt" ] || { echo "no build in $build: cmake -S $root -B $build first" >&2; exit 2; }
cmake --build "$build" --target Veltarin game_table bench_bare bench_firstpaint bench_race -j2 >/dev/null || {
    echo "building the benchmarks in $build failed (bench_firstpaint needs libx11-dev and libxdamage-dev)" >&2
    exit 2
}
game=$build/Veltarin
bare=$build/bench/bench_bare
firstpaint=$build/bench/bench_firstpaint
race=$build/bench/race/bench_race
for program in "$game" "$bare" "$firstpaint" "$race"; do
    [ -x "$program" ] || { echo "$program was not built" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/veltarin-bench.XXXXXX")
# shellcheck source=../scripts/lib/xsession.sh
source "$root/scripts/lib/xsession.sh"
# Where the game's controls are, from the table the build writes; the helpers
# below that take shots and click stand in for its own.
program=$game
# shellcheck source=../scripts/lib/game.sh
source "$root/scripts/lib/game.sh"
start_x || { echo "could not start Xvfb" >&2; exit 2; }
mkdir -m 700 "$work/runtime" && export XDG_RUNTIME_DIR=$work/runtime
# A session bus of our own, as a desktop has one: without it Qt's D-Bus
# connection starts dbus-launch in every program, which is not a desktop's
# start-up and weighs on the bare window and the game alike.
start_session_bus || { echo "could not start a session bus" >&2; exit 2; }
start_openbox || { echo "could not start openbox" >&2; exit 2; }
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

game_title="Вельтарин 2000"
bare_title="bench_bare"

# --- Helpers --------------------------------------------------------------------

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else printf "%.1f\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
at_most() { awk -v a="$1" -v b="$2" -v r="$3" 'BEGIN { exit !(b > 0 && a <= r * b) }'; }

find_window() { # find_window TITLE: sets win
    win=$(X xdotool search --all --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$win" ]
}
shot() { X import -window "$win" "$work/shot.png" 2>/dev/null; }
pixel() { X convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r+.5)],%[fx:int(255*p{$1,$2}.g+.5)],%[fx:int(255*p{$1,$2}.b+.5)]" info:; }
region() { X convert "$work/shot.png" -crop "$1" +repage rgb:- | md5sum | cut -d' ' -f1; }

# Clicks in client coordinates; each click of a game session is written down
# with its time so that the bare window gets the same clicks at the same times.
clicks_log=$work/clicks
click() {
    echo "$(awk -v now="$EPOCHREALTIME" -v t0="$session_start" 'BEGIN { printf "%.3f", now - t0 }') $1 $2" >>"$clicks_log"
    X xdotool mousemove --window "$win" "$1" "$2" click 1 >/dev/null 2>&1
}

race_screen() { shot && [ "$(pixel "${finish_line[@]}")" = "255,0,0" ]; }
start_screen() { shot && [ "$(pixel "${banner[@]}")" = "0,0,255" ]; }
# Ranked: the seven place labels show seven different texts.
ranked() {
    shot || return 1
    local lane
    for lane in 1 2 3 4 5 6 7; do region "$(place_area $lane)"; done | sort -u | wc -l | grep -qx 7
}
lined_up() {
    shot || return 1
    local lane
    for lane in 1 2 3 4 5 6 7; do region "$(place_area $lane)"; done | sort -u | wc -l | grep -qx 1
}

# One race from the race screen: line up, lane 1, stake 5000, "Марш", ranked.
one_race() {
    click "${line_up_button[@]}"
    wait_for 15 lined_up || return 1
    click "${lane1_choice[@]}"
    click "${stake_5000[@]}"
    click "${go_button[@]}"
    wait_for 60 ranked
}

# --- Start-up -------------------------------------------------------------------

echo "Measuring on $DISPLAY (Xvfb $screen_w x $screen_h, openbox); the machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

# startup_runs NAME: $runs start-ups of each program, alternating, into
# $work/start.{game,bare}.NAME, one line of bench_firstpaint each.
startup_runs() {
    : >"$work/start.game.$1"
    : >"$work/start.bare.$1"
    local i which program line
    for ((i = -2; i < runs; i++)); do
        for which in game bare; do
            program=$game
            [ $which = bare ] && program=$bare
            if ! line=$("$firstpaint" --size 672x409 -- "$program" 2>"$work/firstpaint.err"); then
                echo "could not time the start-up of $which: $(cat "$work/firstpaint.err")" >&2
                exit 2
            fi
            [ $i -ge 0 ] && echo "$line" >>"$work/start.$which.$1"
        done
    done
}
column() { cut -d' ' -f"$2" "$1" | median; } # column FILE N: the median of field N

echo "start-up: $runs runs of each program, alternating (2 more each first, not counted) ..."
startup_runs plain
# Once more as on a desktop where a screen reader may listen: the
# accessibility bus running and switched on, so that both programs register
# every widget with it as they start.
plain_bus=$DBUS_SESSION_BUS_ADDRESS
start_accessibility_bus || { echo "could not start the accessibility bus" >&2; exit 2; }
echo "start-up with the accessibility bus on: $runs runs of each ..."
startup_runs a11y
export DBUS_SESSION_BUS_ADDRESS=$plain_bus
for bus in plain a11y; do
    declare "start_game_$bus=$(column "$work/start.game.$bus" 1)" "start_bare_$bus=$(column "$work/start.bare.$bus" 1)"
    declare "settled_game_$bus=$(column "$work/start.game.$bus" 2)" "settled_bare_$bus=$(column "$work/start.bare.$bus" 2)"
    declare "cpu_game_$bus=$(column "$work/start.game.$bus" 4)" "cpu_bare_$bus=$(column "$work/start.bare.$bus" 4)"
done
spread() { cut -d' ' -f1 "$1" | sort -g | awk '{ v[NR] = $1 } END { printf "%s to %s", v[1], v[NR] }'; }

# --- Instructions to the first paint ---------------------------------------------

echo "instructions to the first paint: $counts start-ups of each under callgrind, in two font set-ups ..."
"$root/bench/count.sh" "$build" --counts "$counts" --raw >"$work/ir" 2>"$work/count.err"
[ $? -le 1 ] && [ "$(wc -l <"$work/ir")" -eq 2 ] || { cat "$work/count.err" >&2; exit 2; }
read -r _ ir_game_older ir_bare_older < <(grep '^older ' "$work/ir")
read -r _ ir_game_liberation2 ir_bare_liberation2 < <(grep '^liberation2 ' "$work/ir")
millions() { awk '{ printf "%.1f\n", $1 / 1e6 }'; }

# --- Memory: a session of start, three races and exit ---------------------------

# game_session: prints the maximum resident set size in KiB.
game_session() {
    : >"$clicks_log"
    session_start=$EPOCHREALTIME
    /usr/bin/time -v -o "$work/time.out" "$game" >/dev/null 2>"$work/game.err" &
    local pid=$!
    started+=("$pid")
    wait_for 30 find_window "$game_title" && wait_for 15 start_screen || { echo "the game did not show up" >&2; return 1; }
    click "${lower_picture[@]}"
    wait_for 15 race_screen || { echo "no race screen" >&2; return 1; }
    local n
    for n in 1 2 3; do one_race || { echo "race $n did not end" >&2; return 1; }; done
    click "${close_button[@]}"
    wait_for 15 start_screen || { echo "no start screen after \"Закрыть\"" >&2; return 1; }
    click "${exit_button[@]}"
    wait "$pid" || { echo "the game did not end well" >&2; return 1; }
    awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.out"
}

# bare_session: the same clicks at the same times, the last one on its button.
bare_session() {
    session_start=$EPOCHREALTIME
    /usr/bin/time -v -o "$work/time.out" "$bare" >/dev/null 2>"$work/bare.err" &
    local pid=$! t x y
    started+=("$pid")
    wait_for 30 find_window "$bare_title" || { echo "the bare window did not show up" >&2; return 1; }
    cp "$clicks_log" "$work/replay"
    while read -r t x y; do
        sleep "$(awk -v t="$t" -v now="$EPOCHREALTIME" -v t0="$session_start" 'BEGIN { d = t - (now - t0); print (d > 0 ? d : 0) }')"
        X xdotool mousemove --window "$win" "$x" "$y" click 1 >/dev/null 2>&1
    done <"$work/replay"
    wait "$pid" || { echo "the bare window did not end well" >&2; return 1; }
    awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.out"
}

echo "memory: $sessions sessions of each (start, three races, exit), alternating ..."
: >"$work/mem.game"
: >"$work/mem.bare"
for ((i = 0; i < sessions; i++)); do
    kib=$(game_session) || exit 2
    echo "$kib" >>"$work/mem.game"
    kib=$(bare_session) || exit 2
    echo "$kib" >>"$work/mem.bare"
done
mib() { awk '{ printf "%.1f\n", $1 / 1024 }'; }
mem_game=$(median <"$work/mem.game" | mib)
mem_bare=$(median <"$work/mem.bare" | mib)

# --- Idle processor time ----------------------------------------------------------

ticks() { awk '{ sub(/.*\) /, ""); split($0, f, " "); print f[12] + f[13] }' "/proc/$1/stat"; } # utime + stime
idle_ticks() { # idle_ticks PID: clock ticks used over 10 s
    local before after
    before=$(ticks "$1")
    sleep 10
    after=$(ticks "$1")
    echo $((after - before))
}

echo "idle: 10 s of each, the game on the race screen after a race ..."
session_start=$EPOCHREALTIME
"$game" >/dev/null 2>"$work/game.err" &
pid=$!
started+=("$pid")
wait_for 30 find_window "$game_title" && wait_for 15 start_screen && click "${lower_picture[@]}" \
    && wait_for 15 race_screen && one_race || { echo "could not bring the game to the race screen" >&2; exit 2; }
sleep 1
idle_game=$(idle_ticks "$pid")
click "${close_button[@]}"
wait_for 15 start_screen && click "${exit_button[@]}"
wait "$pid"

"$bare" >/dev/null 2>"$work/bare.err" &
pid=$!
started+=("$pid")
wait_for 30 find_window "$bare_title" || { echo "the bare window did not show up" >&2; exit 2; }
sleep 1
idle_bare=$(idle_ticks "$pid")
kill "$pid"
wait "$pid" 2>/dev/null

# --- Race duration ------------------------------------------------------------------

echo "races: $races races of the game ..."
"$race" --races "$races" >"$work/race.out" 2>&1
race_median=$(sed -n 's/^median \([0-9.]*\) s.*/\1/p' "$work/race.out")
race_spread=$(sed -n 's/^median [0-9.]* s (shortest \([0-9.]*\) s, longest \([0-9.]*\) s).*/\1 to \2 s/p' "$work/race.out")
[ -n "$race_median" ] || { echo "the race benchmark failed:" >&2; cat "$work/race.out" >&2; exit 2; }

# --- Table ----------------------------------------------------------------------------

verdict() { if "$@"; then echo PASS; else echo FAIL; fi; }
for bus in plain a11y; do
    game_ms=start_game_$bus bare_ms=start_bare_$bus game_cpu=cpu_game_$bus bare_cpu=cpu_bare_$bus
    declare "v_start_$bus=$(verdict at_most "${!game_ms}" "${!bare_ms}" 1.10)"
    declare "v_cpu_$bus=$(verdict at_most "${!game_cpu}" "${!bare_cpu}" 1.10)"
done
v_ir_older=$(verdict at_most "$ir_game_older" "$ir_bare_older" 1.10)
v_ir_liberation2=$(verdict at_most "$ir_game_liberation2" "$ir_bare_liberation2" 1.10)
v_mem=$(verdict at_most "$mem_game" "$mem_bare" 1.10)
v_idle=$(verdict [ "$idle_game" -eq 0 ])
v_race=$(verdict awk -v m="$race_median" 'BEGIN { exit !(m >= 2 && m <= 4) }')
failed=0
[ "$v_start_plain$v_cpu_plain$v_start_a11y$v_cpu_a11y$v_ir_older$v_ir_liberation2$v_mem$v_idle$v_race" \
    = PASSPASSPASSPASSPASSPASSPASSPASSPASS ] \
    || failed=1

echo
row() { printf '| %-46s | %-10s | %-10s | %-5s | %-12s | %-4s |\n' "$@"; }
row "measure" "game" "bare" "ratio" "goal" "     "
row "----------------------------------------------" "----------" "----------" "-----" "------------" "----"
for bus in plain a11y; do
    [ $bus = plain ] && row "start-up, session bus only, median of $runs" "" "" "" "" ""
    [ $bus = a11y ] && row "start-up, accessibility bus on, median of $runs" "" "" "" "" ""
    game_ms=start_game_$bus bare_ms=start_bare_$bus game_cpu=cpu_game_$bus bare_cpu=cpu_bare_$bus
    game_settled=settled_game_$bus bare_settled=settled_bare_$bus v_start=v_start_$bus v_cpu=v_cpu_$bus
    row "  time to first paint" "${!game_ms} ms" "${!bare_ms} ms" "$(ratio "${!game_ms}" "${!bare_ms}")" "<= 1.10 x" "${!v_start}"
    row "  processor time to first paint" "${!game_cpu} ms" "${!bare_cpu} ms" "$(ratio "${!game_cpu}" "${!bare_cpu}")" "<= 1.10 x" "${!v_cpu}"
    row "  settled picture (focus frame drawn)" "${!game_settled} ms" "${!bare_settled} ms" "$(ratio "${!game_settled}" "${!bare_settled}")" "" ""
done
row "instructions to first paint (callgrind)" "" "" "" "" ""
row "  older faces beside Liberation 2" "$(millions <<<"$ir_game_older") M" "$(millions <<<"$ir_bare_older") M" \
    "$(ratio "$ir_game_older" "$ir_bare_older")" "<= 1.10 x" "$v_ir_older"
row "  Liberation 2 alone" "$(millions <<<"$ir_game_liberation2") M" "$(millions <<<"$ir_bare_liberation2") M" \
    "$(ratio "$ir_game_liberation2" "$ir_bare_liberation2")" "<= 1.10 x" "$v_ir_liberation2"
row "peak memory (max RSS), start + 3 races + exit" "$mem_game MiB" "$mem_bare MiB" "$(ratio "$mem_game" "$mem_bare")" "<= 1.10 x" "$v_mem"
row "processor time idle for 10 s" "$idle_game ticks" "$idle_bare ticks" "-" "0" "$v_idle"
row "race duration, median of $races" "$race_median s" "-" "-" "2 to 4 s" "$v_race"
echo
echo "start-up, first paint: game $(spread "$work/start.game.plain") ms, bare $(spread "$work/start.bare.plain") ms" \
    "(accessibility bus on: game $(spread "$work/start.game.a11y") ms, bare $(spread "$work/start.bare.a11y") ms);" \
    "memory per session: game $(mib <"$work/mem.game" | tr '\n' ' ')MiB, bare $(mib <"$work/mem.bare" | tr '\n' ' ')MiB;" \
    "races $race_spread; a tick is 1/$(getconf CLK_TCK) s;" \
    "load at the end $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores (above 0.5 the times are noisy)"
exit $failed
