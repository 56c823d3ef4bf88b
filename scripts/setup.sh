#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# Installs Debian's packages that are missing, as root (or with sudo available):
#   scripts/setup.sh play   what building and playing the game need: the
#                           compiler and CMake, Qt 6 with its platform plugins
#                           (X and Wayland) and the fonts (scripts/run.sh,
#                           make run)
#   scripts/setup.sh package   that and what building the Debian package
#                           needs (make package)
#   scripts/setup.sh test   all of that and what the tests, the benchmarks and
#                           the checks need (scripts/test.sh, make test); the
#                           default
#   scripts/setup.sh --list play|package|test   prints the list, installs nothing
set -euo pipefail

list_only=
if [ "${1:-}" = --list ]; then
    list_only=1
    shift
fi
what=${1:-test}

play=(
    cmake make g++ pkgconf
    qt6-base-dev libgl-dev
    # the game's own font choice needs fontconfig's headers
    libfontconfig-dev
    # the game's own watch on the X server
    libxcb1-dev
    # Qt's plugins for X and, on a Wayland desktop without Xwayland, Wayland
    qt6-qpa-plugins qt6-wayland
    # the fallback face, which the build's font sets for the tests also copy
    fonts-dejavu-core
)

# dpkg-buildpackage wants build-essential itself, which a fresh system lacks
# even with g++ and make.
package=(build-essential dpkg-dev debhelper)

test=(
    xvfb openbox xdotool x11-utils imagemagick
    # a tiling window manager, for the window's size held against it
    i3-wm
    dbus at-spi2-core python3-pyatspi
    # what a blind player hears: the screen reader, and speech that the
    # Orca test writes to a file; dbus-launch for the tools by hand
    orca speech-dispatcher dbus-x11
    # the Debian package's checks: tests/packaging (two builds compared,
    # diffoscope showing any difference) and the autopkgtest of the installed
    # package (make autopkgtest)
    lintian desktop-file-utils appstream librsvg2-bin
    diffoscope-minimal autopkgtest
    # the benchmarks: make bench
    time dbus-daemon libx11-dev libxdamage-dev
    # the leak check by hand and the start-up's instruction count (CI,
    # bench/count.sh); a headless Wayland compositor and Xwayland for the
    # Wayland test
    valgrind
    weston xwayland
    # the end natively on Wayland under sway, with every core kept busy
    sway stress-ng
    # the start-up test holds the game where Qt asks about the screen
    gdb
    # clean chroots of other Debian releases: make check-release, and CI's
    # pass on Debian 13
    debootstrap
    # the licence of every file, checked by the test "licence" (reuse lint)
    reuse
)

# The Liberation 2 faces: on Debian 12 in fonts-liberation2 (where
# fonts-liberation holds the older 1.x faces, which the tests set beside them
# to show that the game keeps to Liberation 2); from Debian 13 on in
# fonts-liberation, fonts-liberation2 being only a transitional package.
release=$( (. /etc/os-release && echo "${VERSION_ID:-}") 2>/dev/null || true)
if [ "$release" = 12 ]; then
    play+=(fonts-liberation2)
    package+=(fonts-liberation)
else
    play+=(fonts-liberation)
fi

case $what in
    play) packages=("${play[@]}") ;;
    package) packages=("${play[@]}" "${package[@]}") ;;
    test) packages=("${play[@]}" "${package[@]}" "${test[@]}") ;;
    *) echo "usage: scripts/setup.sh [--list] [play|package|test]" >&2; exit 2 ;;
esac
if [ -n "$list_only" ]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
