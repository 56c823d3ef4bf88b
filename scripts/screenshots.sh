#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# Makes the README's two screenshots, docs/start-screen.png and
# docs/race-screen.png, drawn by the game itself (tests/screenshots.cpp): the
# start screen as it opens, and the race screen after one race on lane 4 with
# the stake 2000, whose draws come from a seeded source, so the same race runs
# every time. The window is drawn headless with the tests' font set, as the
# test "screenshots" draws it when it compares them with docs/.
# Usage: scripts/screenshots.sh [BUILD_DIR [OUT_DIR]]   (./build and ./docs by default)
# Look at the pictures before you commit them.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
out=${2:-$root/docs}
[ -f "$build/CMakeCache.txt" ] || { echo "no configured build folder at $build: build the game first (make build)" >&2; exit 2; }
cmake --build "$build" --target screenshots
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen "$build/tests/screenshots" "$out"
