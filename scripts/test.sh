#!/usr/bin/env bash
# Installs what is missing, builds the game and runs every test: the headless
# unit and widget tests, and the end-to-end tests of the real program on a
# private X server. Then the whole suite once more, built with AddressSanitizer
# and UndefinedBehaviorSanitizer in build-asan: the first report of either
# (a leak included) fails the run.
# Where CI is set (a throw-away machine), the Debian package's autopkgtest
# too, which installs the package, plays the installed game and purges it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
make test

if [ -n "${CI:-}" ]; then
    echo "The autopkgtest of the installed package (CI is set, so it may install and purge the package):"
    # The package that the package check built, or a new one if it did not run.
    deb=build/package-check/one/veltarin_$(dpkg-parsechangelog -S Version)_$(dpkg-architecture -qDEB_HOST_ARCH).deb
    if [ -f "$deb" ]; then
        tests/packaging/autopkgtest.sh "$deb" .
    else
        make autopkgtest
    fi
else
    echo "SKIPPED: the autopkgtest of the installed package, which installs and purges the package: it runs" \
        "where CI is set, or by make autopkgtest."
fi

sanitized=build-asan
cmake -S . -B "$sanitized" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTARIN_SANITIZE=ON
cmake --build "$sanitized" -j "$(nproc)"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/suppressions/lsan.supp:print_suppressions=0
cd "$sanitized"
echo "The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer:"
# The package check packs the program it finds; a package of the instrumented
# build would tell nothing new.
ctest --output-on-failure -E '^package$'
