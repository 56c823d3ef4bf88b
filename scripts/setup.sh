#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# Installs what building, playing and testing the game need, from Debian's
# packages, if anything is missing. Run as root (or with sudo available).
set -euo pipefail

packages=(
    cmake make g++ pkgconf
    qt6-base-dev libgl-dev
    # The game's own font choice needs fontconfig's headers; the tests draw
    # with the fallback face too.
    libfontconfig-dev fonts-dejavu-core
    # the game's own watch on the X server
    libxcb1-dev
    xvfb openbox xdotool x11-utils imagemagick
    # a tiling window manager, for the window's size held against it
    i3-wm
    dbus at-spi2-core python3-pyatspi
    # what a blind player hears: the screen reader, and speech that the
    # Orca test writes to a file; dbus-launch for the tools by hand
    orca speech-dispatcher dbus-x11
    # the Debian package and its checks: make package, tests/packaging (two
    # builds compared, diffoscope showing any difference) and the
    # autopkgtest of the installed package (make autopkgtest)
    # (dpkg-buildpackage wants build-essential itself, which a fresh
    # system lacks even with g++ and make)
    build-essential dpkg-dev debhelper lintian desktop-file-utils appstream librsvg2-bin
    diffoscope-minimal autopkgtest
    # the benchmarks: make bench
    time dbus-daemon libx11-dev libxdamage-dev
    # the leak check by hand, and Wayland desktops: the plugin, and a headless
    # compositor for its test
    valgrind
    qt6-wayland weston xwayland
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
    packages+=(fonts-liberation2 fonts-liberation)
else
    packages+=(fonts-liberation)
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
