#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# Runs a test program on a private X server with a window manager and a
# private accessibility bus, for the tests that need what the headless
# platform lacks: a window manager's frames and the accessibility events that
# screen readers get.
# Usage: tests/on-x.sh PROGRAM [ARGS...]   Exit code: the program's.
set -u
for tool in Xvfb openbox xprop timeout dbus-daemon /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/veltarin-on-x.XXXXXX")
# shellcheck source=../scripts/lib/xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/xsession.sh"
start_x || { echo "FAIL: could not start Xvfb"; exit 1; }
mkdir -m 700 "$work/runtime" && export XDG_RUNTIME_DIR=$work/runtime
start_openbox || { echo "FAIL: openbox did not start on $DISPLAY"; exit 1; }
start_accessibility_bus || { echo "FAIL: the accessibility bus did not start"; exit 1; }
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$@" &
started+=("$!")
wait "$!"
