#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# Counts the instructions the game and the bare Qt window (bench/bare) run to
# their first paint, with valgrind's callgrind, on a private X server with a
# session bus and a window manager, in two font set-ups, each the machine's
# own configuration and:
#   older faces    older faces of the free faces' names beside Liberation 2:
#                  what the machine has (Debian 12's fonts-liberation, as
#                  office suites and browsers pull it in) and, on every
#                  release, copies of DejaVu Sans and Serif that a scan rule
#                  names Liberation Sans and Serif 1.07
#   Liberation 2   the older faces the machine has left out (the folders that
#                  hold them rejected), as with fonts-liberation2 alone
# Goal: the game at most 1.10 x the bare window in each. Instruction counts
# come back within about 0.1 %, so the goal holds on any machine; where CI is
# set scripts/test.sh runs this. Prints one table row per set-up (the format of
# bench/run.sh's table), or with --raw one line per set-up: NAME GAME BARE.
# Usage: bench/count.sh [BUILD_DIR] [--counts N] [--raw]
#   --counts N  start-ups of each program per set-up (default 2), the median kept
# Exit code 0 if the goal is met, 1 if not, 2 if it could not count.
set -u

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
    build=$(cd "$1" && pwd)
    shift
fi
counts=2 raw=
while [ $# -gt 0 ]; do
    case $1 in
    --counts) counts=$2; shift 2 ;;
    --raw) raw=1; shift ;;
    *) echo "usage: bench/count.sh [BUILD_DIR] [--counts N] [--raw]" >&2; exit 2 ;;
    esac
done
goal=1.10

for tool in Xvfb openbox dbus-daemon xprop timeout cmake valgrind fc-list; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)" >&2; exit 2; }
done
[ -f "$build/CMakeCache.txt" ] || { echo "no build in $build: cmake -S $root -B $build first" >&2; exit 2; }
cmake --build "$build" --target Veltarin bench_bare -j2 >/dev/null || {
    echo "building the game and the bare window in $build failed" >&2
    exit 2
}
game=$build/Veltarin
bare=$build/bench/bench_bare

work=$(mktemp -d "${TMPDIR:-/tmp}/veltarin-count.XXXXXX")
# shellcheck source=../scripts/lib/xsession.sh
source "$root/scripts/lib/xsession.sh"
start_x || { echo "could not start Xvfb" >&2; exit 2; }
mkdir -m 700 "$work/runtime" && export XDG_RUNTIME_DIR=$work/runtime
start_session_bus || { echo "could not start a session bus" >&2; exit 2; }
start_openbox || { echo "could not start openbox" >&2; exit 2; }
unset QT_QPA_PLATFORM WAYLAND_DISPLAY FONTCONFIG_FILE

# --- The font set-ups -------------------------------------------------------------

# The folders in which the machine lists the free faces older than version 2
# (fontconfig's 16.16 version below 2.0).
older_folders=$(for family in "Liberation Sans" "Liberation Serif"; do
    fc-list -f '%{fontversion} %{file}\n' ":family=$family" 2>/dev/null
done | awk '$1 < 131072 { sub(/^[0-9]+ /, ""); sub(/\/[^\/]*$/, ""); print }' | sort -u)
setup_conf() { # setup_conf NAME RULES: a configuration of the machine's own and RULES
    cat >"$work/$1.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$work/fontcache</cachedir>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
$2
</fontconfig>
EOF
}
mkdir "$work/older"
older_rules="  <dir>$work/older</dir>"
for copy in "DejaVuSans:Liberation Sans" "DejaVuSans-Bold:Liberation Sans" "DejaVuSerif:Liberation Serif" \
    "DejaVuSerif-Bold:Liberation Serif"; do
    cp "/usr/share/fonts/truetype/dejavu/${copy%%:*}.ttf" "$work/older/" \
        || { echo "no DejaVu faces to copy (fonts-dejavu-core)" >&2; exit 2; }
    older_rules+="
  <match target=\"scan\">
    <test name=\"file\"><string>$work/older/${copy%%:*}.ttf</string></test>
    <edit name=\"family\" mode=\"assign_replace\"><string>${copy#*:}</string></edit>
    <edit name=\"fontversion\" mode=\"assign\"><int>70123</int></edit>
  </match>"
done
older_rules+="
  <match target=\"scan\">
    <test name=\"file\" compare=\"contains\"><string>$work/older/</string></test>
    <test name=\"style\"><string>Book</string></test>
    <edit name=\"style\" mode=\"assign_replace\"><string>Regular</string></edit>
  </match>"
setup_conf older "$older_rules"
rejected=""
while read -r folder; do
    [ -n "$folder" ] && rejected+="<glob>$folder/*</glob>"
done <<<"$older_folders"
setup_conf liberation2 "${rejected:+  <selectfont><rejectfont>$rejected</rejectfont></selectfont>}"
# Each set-up's caches made before counting (the copies' folder is new).
for setup in older liberation2; do
    FONTCONFIG_FILE=$work/$setup.conf fc-list >/dev/null 2>&1
done

# --- Counting ---------------------------------------------------------------------

# instructions PROGRAM: the instructions its main thread runs from the start
# of the process (the dynamic linker included) to the first time it hands a
# painted window to the X server (QBackingStore::flush), as callgrind counts
# them; callgrind writes its count there and the program is ended. Other
# threads (Qt's X event reader) wait on the X server and are left out, and Qt's
# hashes get a fixed seed, so a count comes back within about 0.1 %.
instructions() {
    local out=$work/callgrind.out pid
    rm -f "$out"*
    QT_HASH_SEED=0 valgrind --tool=callgrind --separate-threads=yes --dump-before='QBackingStore::flush*' \
        --callgrind-out-file="$out" "$1" >/dev/null 2>"$work/callgrind.err" &
    pid=$!
    started+=("$pid")
    # The count is whole once its last line, the totals, is written.
    dumped() { [ -f "$out.1-01" ] && grep -q '^totals:' "$out.1-01"; }
    if ! wait_for 180 dumped; then
        kill "$pid" 2>/dev/null
        return 1
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    sed -n 's/^totals: //p' "$out.1-01"
}
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else printf "%.0f\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
millions() { awk -v n="$1" 'BEGIN { printf "%.1f", n / 1e6 }'; }

failed=0
for setup in older liberation2; do
    export FONTCONFIG_FILE=$work/$setup.conf
    : >"$work/ir.game"
    : >"$work/ir.bare"
    for ((i = 0; i < counts; i++)); do
        for which in game bare; do
            program=$game
            [ $which = bare ] && program=$bare
            ir=$(instructions "$program") || { echo "could not count the instructions of $which ($setup)" >&2; exit 2; }
            echo "$ir" >>"$work/ir.$which"
        done
    done
    ir_game=$(median <"$work/ir.game")
    ir_bare=$(median <"$work/ir.bare")
    if awk -v a="$ir_game" -v b="$ir_bare" -v r="$goal" 'BEGIN { exit !(b > 0 && a <= r * b) }'; then
        verdict=PASS
    else
        verdict=FAIL failed=1
    fi
    if [ -n "$raw" ]; then
        echo "$setup $ir_game $ir_bare"
        continue
    fi
    [ $setup = older ] && name="instructions, older faces beside Liberation 2"
    [ $setup = liberation2 ] && name="instructions, Liberation 2 alone"
    printf '| %-46s | %-10s | %-10s | %-5s | %-12s | %-4s |\n' "$name" "$(millions "$ir_game") M" \
        "$(millions "$ir_bare") M" "$(awk -v a="$ir_game" -v b="$ir_bare" 'BEGIN { printf "%.2f", a / b }')" \
        "<= $goal x" "$verdict"
done
unset FONTCONFIG_FILE
exit $failed
