#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# The program's rooms: its files include one another in no circle, but for
# the design's own, the window (main/main) and the race's room (race/: the
# race and the money, and the screen reader's words of them), which reach
# each other's controls and routines (a file pair, X.h and X.cpp, counts as
# one); no .cpp of the platform layer reaches 350 lines; and the
# build file names every source and header.
# Usage: tests/rooms.sh SOURCE_DIR
set -u
cd "$1" || exit 1
declare -A edges
nodes=()
for file in app/* main/* race/* platform/*; do
    case $file in *.h | *.cpp) ;; *) continue ;; esac
    node=${file%.*}
    [[ " ${nodes[*]} " == *" $node "* ]] || nodes+=("$node")
    while read -r included; do
        target=$(dirname "$file")/$included
        [ -f "$target" ] || target=$included
        [ -f "$target" ] || continue
        target=$(realpath --relative-to=. "$target")
        [ "${target%.*}" = "$node" ] || edges[$node]+=" ${target%.*}"
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done

# What each file reaches through its includes.
reaches() {
    local -A seen=()
    local todo=(${edges[$1]:-}) next
    while [ ${#todo[@]} -gt 0 ]; do
        next=${todo[0]}
        todo=("${todo[@]:1}")
        [ -n "${seen[$next]:-}" ] && continue
        seen[$next]=1
        todo+=(${edges[$next]:-})
    done
    echo "${!seen[@]}"
}

status=0
for node in "${nodes[@]}"; do
    for other in $(reaches "$node"); do
        [[ "$node" < "$other" ]] || continue
        [[ " $(reaches "$other") " == *" $node "* ]] || continue
        # The window and the race room (the race's routines and the screen
        # reader's words of it) reach each other's controls and routines
        # through Form1, as the design has them.
        case "$node $other" in "main/main race/"* | "race/"*" race/"*) continue ;; esac
        echo "FAIL: $node and $other include each other, by way of their includes"
        status=1
    done
done
# Every source and header of the program is named in the build file, where
# IDEs find it.
for file in app/*.cpp main/*.h main/*.cpp race/*.h race/*.cpp platform/*.h platform/*.cpp; do
    grep -q "^ *$file\$" CMakeLists.txt || grep -q "[ (]$file[ )]" CMakeLists.txt \
        || { echo "FAIL: $file is not named in CMakeLists.txt (veltarin_game's sources or headers)"; status=1; }
done
for file in platform/*.cpp; do
    lines=$(wc -l <"$file")
    [ "$lines" -lt 350 ] || { echo "FAIL: $file has $lines lines, 350 or more: give one of its jobs a file of its own"; status=1; }
done
[ $status -eq 0 ] && echo "PASS: ${#nodes[@]} file pairs, no circle but main/main and race/, every platform/*.cpp under 350 lines, every file in the build file"
exit $status
