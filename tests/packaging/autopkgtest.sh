#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# Runs the package's autopkgtest (debian/tests) on this machine: installs the
# package and what its tests need with apt, plays the installed game, then
# purges the package and checks that it left nothing behind. Run as root, on
# a machine where installing packages is fine (make autopkgtest; the test
# command runs it when CI is set). Where veltarin is on the machine already
# (installed by its owner, as the README's apt-get install leaves it), it
# leaves that alone: it says so in one line starting SKIPPED and exits 0.
# Usage: autopkgtest.sh PATH/TO/veltarin_VERSION_ARCH.deb SOURCE_DIR
# Prints one line per check; exits non-zero if any failed.
set -u
deb=$(readlink -f "${1:?usage: autopkgtest.sh PACKAGE.deb SOURCE_DIR}")
source_dir=$(cd "${2:?usage: autopkgtest.sh PACKAGE.deb SOURCE_DIR}" && pwd)

failures=0
pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ -f "$deb" ] || { echo "FAIL: no package at $deb"; exit 1; }
command -v autopkgtest >/dev/null || { echo "FAIL: autopkgtest is missing (scripts/setup.sh installs it)"; exit 1; }
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
# Any state but not-installed is the owner's: installed, its configuration
# files left by a removal, or half-installed.
status=$(dpkg-query -W -f='${db:Status-Status}' veltarin 2>/dev/null)
if [ -n "$status" ] && [ "$status" != not-installed ]; then
    echo "SKIPPED: the autopkgtest of the installed package: veltarin is on this machine already ($status)," \
        "and the test would replace and purge it (apt-get purge veltarin, then run it again)"
    exit 0
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/veltarin-autopkgtest.XXXXXX")
trap 'rm -rf "$work"' EXIT

# What of the package's paths is on the machine before it is installed:
# after the purge it must be just that again.
dpkg-deb -c "$deb" | awk '{ print substr($6, 2) }' | sed 's:/$::; /^$/d' >"$work/paths"
present() { while read -r path; do [ -e "$path" ] && echo "$path"; done <"$work/paths" | sort; }
present >"$work/before"

# The test's own lines, indented, between autopkgtest's markers.
test_lines() { sed -n '/test installed-game: \[---/,/test installed-game: ---*\]/p' "$work/autopkgtest.log" \
    | sed '1d;$d; s/^/    /'; }
if $sudo autopkgtest "$deb" "$source_dir" -- null >"$work/autopkgtest.log" 2>&1; then
    pass "autopkgtest (null) on the installed package: $(grep -E '^installed-game +' "$work/autopkgtest.log" | tail -n 1)"
    test_lines
else
    fail "autopkgtest (null) on the installed package:"
    test_lines | tail -n 40
    tail -n 5 "$work/autopkgtest.log" | sed 's/^/    /'
fi

DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -qq veltarin >"$work/purge.log" 2>&1
status=$(dpkg-query -W -f='${db:Status-Status}' veltarin 2>/dev/null)
if [ -z "$status" ] || [ "$status" = not-installed ]; then
    pass "apt-get purge veltarin removes the package, its configuration files included"
else
    fail "apt-get purge veltarin removes the package (its status is $status)"
    sed 's/^/    /' "$work/purge.log" | tail -n 5
fi
left=$(present | comm -13 "$work/before" -)
if [ -z "$left" ]; then
    pass "nothing of the package is left behind ($(wc -l <"$work/paths") paths checked)"
else
    fail "left behind after the purge: $(tr '\n' ' ' <<<"$left")"
fi

[ $failures -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "the installed package passed its autopkgtest and was purged"
