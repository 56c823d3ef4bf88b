#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# The lists of scripts/setup.sh: what playing needs, and what building the
# package needs, hold none of the tests' tools (screen reader, speech,
# compositors, window managers, debuggers, package checks, chroots), and what
# the tests need holds both lists and those tools.
# Usage: tests/setup_lists.sh SETUP_SH
set -u
setup=$1
play=$(bash "$setup" --list play) || { echo "FAIL: $setup --list play failed"; exit 1; }
test=$(bash "$setup" --list test) || { echo "FAIL: $setup --list test failed"; exit 1; }
tools=(orca speech-dispatcher weston i3-wm valgrind gdb debootstrap diffoscope-minimal autopkgtest lintian reuse
       xvfb openbox)
status=0
for tool in "${tools[@]}"; do
    if grep -qx -- "$tool" <<<"$play"; then
        echo "FAIL: the player's list (setup.sh play) installs $tool, which only the tests use"
        status=1
    fi
    if ! grep -qx -- "$tool" <<<"$test"; then
        echo "FAIL: the test list (setup.sh test) lacks $tool"
        status=1
    fi
done
for p in $play; do
    grep -qx -- "$p" <<<"$test" || { echo "FAIL: the test list lacks $p of the player's list"; status=1; }
done
package=$(bash "$setup" --list package) || { echo "FAIL: $setup --list package failed"; exit 1; }
for tool in "${tools[@]}"; do
    grep -qx -- "$tool" <<<"$package" && { echo "FAIL: the package build's list installs $tool"; status=1; }
done
for p in $package; do
    grep -qx -- "$p" <<<"$test" || { echo "FAIL: the test list lacks $p of the package build's list"; status=1; }
done
for p in qt6-base-dev qt6-wayland cmake g++; do
    grep -qx -- "$p" <<<"$play" || { echo "FAIL: the player's list lacks $p"; status=1; }
done
[ $status -eq 0 ] && echo "PASS: $(wc -w <<<"$play") packages to play, $(wc -w <<<"$test") to test"
exit $status
