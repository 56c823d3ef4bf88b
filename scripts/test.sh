#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# Installs what the tests need if it is missing (scripts/setup.sh test),
# builds the game and runs every test once: the headless unit and widget
# tests, the end-to-end tests of the real program on private X servers, and
# the check of the Debian package, built once.
#
# Where CI is set (a throw-away machine), or VELTARIN_CHECK_ALL=1 (make
# check-all), it then runs what tests everything a second time:
# - the package check builds the package a second time, elsewhere and later,
#   and requires byte-identical packages;
# - the Debian package's autopkgtest, which installs the package, plays the
#   installed game and purges it;
# - the whole suite once more, built with AddressSanitizer and
#   UndefinedBehaviorSanitizer in build-asan: the first report of either (a
#   leak included) fails the run.
# Where CI is set, also the start-up's instructions to the first paint,
# counted by callgrind against a bare Qt window in two font set-ups
# (bench/count.sh: at most 1.10 x; counts are steady, times are left to
# bench/run.sh); and last, the test command once more on Debian 13, in a clean
# chroot made with debootstrap (scripts/check-release.sh trixie, as make
# check-release does).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${CI:-}" ]; then
    export VELTARIN_CHECK_ALL=1
fi
scripts/setup.sh test
make test
if [ -n "${CI:-}" ]; then
    echo "The start-up's instructions to the first paint against a bare Qt window:"
    bench/count.sh build
fi

if [ -z "${VELTARIN_CHECK_ALL:-}" ]; then
    echo "SKIPPED: the second package build and its comparison, the autopkgtest of the installed package (which" \
        "installs and purges it) and the whole suite again under the sanitizers: they run where CI is set, or by" \
        "make check-all; the start-up's instruction count (bench/count.sh) and the test command on Debian 13 in" \
        "a clean chroot: they run where CI is set, or by bench/count.sh and make check-release."
    exit 0
fi

echo "The autopkgtest of the installed package (it installs and purges the package):"
# The package that the package check built, or a new one if it did not run.
deb=build/package-check/one/veltarin_$(dpkg-parsechangelog -S Version)_$(dpkg-architecture -qDEB_HOST_ARCH).deb
if [ -f "$deb" ]; then
    tests/packaging/autopkgtest.sh "$deb" .
else
    make autopkgtest
fi

sanitized=build-asan
cmake -S . -B "$sanitized" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTARIN_SANITIZE=ON
cmake --build "$sanitized" -j "$(nproc)"
# The sanitizers' runtime would stop a program whose first library is not the
# runtime itself; the tests' programs have keep_loaded first (below), which
# holds dlclose() alone, so no other function of the runtime is passed by.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:verify_asan_link_order=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/suppressions/lsan.supp:print_suppressions=0
echo "The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer:"
# The package check packs the program it finds; a package of the instrumented
# build would tell nothing new.
# Every module stays loaded until its process ends (tests/keep_loaded.cpp makes
# dlclose() do nothing): Mesa's software driver, which Qt's Wayland plugin
# loads through EGL, keeps the description of the processor it made once in a
# global of its own, and EGL unloads the driver at exit, after which
# LeakSanitizer no longer sees that global and reports the block as a leak of
# an unknown module. Kept loaded, the block is held as any loaded library's
# is, and a leak in such a module is told with the module's name, for lsan.supp
# to match. The game's own leaks are reported as before.
(cd "$sanitized" && LD_PRELOAD=$PWD/tests/libkeep_loaded.so ctest --output-on-failure -LE package)

if [ -z "${CI:-}" ]; then
    echo "SKIPPED: the start-up's instruction count (bench/count.sh) and the test command on Debian 13 in a clean" \
        "chroot: they run where CI is set, or by bench/count.sh and make check-release."
    exit 0
fi
echo "The test command once more on Debian 13, in a clean chroot:"
scripts/check-release.sh trixie
