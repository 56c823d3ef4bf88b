#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# Times races on a real display: builds the race benchmark, starts a private X
# server with a window manager and runs it there. It prints each race's time,
# its ticks and repaints, the median, peak memory, and PASS or FAIL for the goal
# "the median race lasts 2 to 4 seconds".
# Usage: bench/race.sh [BUILD_DIR] [-- BENCH_ARGS...]   (BUILD_DIR defaults to ./build)
# Needs Debian's xvfb and openbox. Exit code: the benchmark's (0 PASS, 1 FAIL),
# 2 if it could not run.
set -u

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
    build=$1
    shift
fi
[ "${1:-}" = "--" ] && shift

for tool in Xvfb openbox xprop timeout cmake; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)" >&2; exit 2; }
done
[ -f "$build/CMakeCache.txt" ] || { echo "no build in $build: cmake -S $root -B $build first" >&2; exit 2; }

cmake --build "$build" --target bench_race -j2 >/dev/null || {
    echo "building bench_race in $build failed (is bench/ added to the build?)" >&2
    exit 2
}
bench=$(find "$build" -type f -name bench_race -perm -u+x | head -n 1)
[ -n "$bench" ] || { echo "bench_race was not built in $build" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/veltarin-bench.XXXXXX")
# shellcheck source=../scripts/lib/xsession.sh
source "$root/scripts/lib/xsession.sh"

start_x || { echo "could not start Xvfb" >&2; exit 2; }
mkdir -m 700 "$work/runtime" && export XDG_RUNTIME_DIR=$work/runtime
start_openbox || { echo "could not start openbox" >&2; exit 2; }

echo "bench_race on $DISPLAY (Xvfb and openbox): $bench"
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY timeout -s KILL 900 "$bench" "$@" &
started+=("$!")
wait "$!"
