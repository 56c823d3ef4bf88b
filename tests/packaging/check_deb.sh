#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# Builds the Debian package and checks it without installing it. Where CI is
# set, or VELTARIN_CHECK_ALL=1 (make check-all), it builds the package twice:
# the two builds, in different folders at different times, with the files'
# times, the umask, the time zone and the locale changed between them, must
# give byte-identical packages (the unit tests run in the first, and the
# package is the same). Then lintian (pedantic, info, experimental) on the
# source and binary packages must report nothing that debian/ does not
# explain; then the package's fields, the dependencies dpkg-shlibdeps found
# plus the fonts and Qt's platform plugins, the files and where they go, the
# desktop entry and AppStream metadata (validated, and naming one application
# id), the icons, and that the packaged program, run from an unpacked copy,
# opens its window on a private X server and ends from its "Выход" button.
# The installed package is tested by debian/tests (make autopkgtest).
# Usage: check_deb.sh SOURCE_DIR WORK_DIR VERSION
# WORK_DIR is emptied and keeps the two builds for a look afterwards.
# Prints one line per check and exits non-zero if any check failed.
set -u
source_dir=$(cd "${1:?usage: check_deb.sh SOURCE_DIR WORK_DIR VERSION}" && pwd)
builds=${2:?usage: check_deb.sh SOURCE_DIR WORK_DIR VERSION}
version=${3:?usage: check_deb.sh SOURCE_DIR WORK_DIR VERSION}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

app_id=org.example.Veltarin
title="Вельтарин 2000"

for tool in dpkg-buildpackage dh lintian dpkg-deb dpkg-parsechangelog desktop-file-validate appstreamcli \
    convert rsvg-convert Xvfb xdotool xprop timeout; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/veltarin-deb.XXXXXX")
# shellcheck source=../../scripts/lib/xsession.sh
source "$here/../../scripts/lib/xsession.sh"

failures=0
pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

changelog_version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
if [ "$changelog_version" != "$version" ]; then
    fail "debian/changelog's version $changelog_version is the project's version $version"
    exit 1
fi
pass "debian/changelog's version is the project's version $version"

# --- Two builds ----------------------------------------------------------------

rm -rf "$builds"
mkdir -p "$builds"
builds=$(cd "$builds" && pwd)
one=$builds/one
two=$builds/two/somewhere/else
# The package build runs the unit tests (debian/rules). The test command has
# run them already in its own build, so here the builds leave them out
# (nocheck) and stay quick; where CI is set (or by make check-all) the first
# build runs them too, so
# that the tests at package build are tried on every commit there.
without_tests="nocheck${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}"
first_options=$without_tests
[ -n "${CI:-}${VELTARIN_CHECK_ALL:-}" ] && first_options=${DEB_BUILD_OPTIONS:-}
# The first build makes the source package too, for lintian.
if ! DEB_BUILD_OPTIONS=$first_options bash "$source_dir/scripts/build-deb.sh" "$source_dir" "$one" \
    veltarin-$version -us -uc >"$builds/one.log" 2>&1; then
    fail "dpkg-buildpackage builds the source and binary packages (log: $builds/one.log)"
    tail -n 20 "$builds/one.log" | sed 's/^/    /'
    exit 1
fi
deb=$one/veltarin_${version}_amd64.deb
if [ ! -f "$deb" ]; then
    fail "the package is named veltarin_${version}_amd64.deb (made: $(cd "$one" && ls -- *.deb 2>/dev/null))"
    exit 1
fi
pass "dpkg-buildpackage builds veltarin_${version}_amd64.deb and its source package"
if [ -n "${CI:-}${VELTARIN_CHECK_ALL:-}" ]; then
    # ctest's summary line, as dh_auto_test printed it.
    summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$builds/one.log" | tail -n 1)
    check "dh_auto_test ran the unit tests in the package build (${summary:-no ctest summary in $builds/one.log})" \
        grep -qE '^100% tests passed, 0 tests failed out of [1-9]' <<<"$summary"
else
    echo "SKIPPED: the unit tests at package build (nocheck here; they run where CI is set, and in the test command)"
fi

# The second build: elsewhere and later (build-deb.sh gives the copied files
# the time of copying), under another umask, time zone and locale.
# SOURCE_DATE_EPOCH comes from debian/changelog in both. It takes as long as
# the first, so it runs where everything is tested a second time.
second() {
    umask 0002
    export TZ=Asia/Vladivostok LC_ALL=C.UTF-8 DEB_BUILD_OPTIONS=$without_tests
    bash "$source_dir/scripts/build-deb.sh" "$source_dir" "$two" copy
}
compare_builds() {
    if ! (second) >"$builds/two.log" 2>&1; then
        fail "the second build (log: $builds/two.log)"
        tail -n 20 "$builds/two.log" | sed 's/^/    /'
        exit 1
    fi
    local package file
    for package in veltarin veltarin-dbgsym; do
        file=${package}_${version}_amd64.deb
        if cmp -s "$one/$file" "$two/$file"; then
            pass "the two builds give byte-identical $file ($(sha256sum <"$one/$file" | cut -c1-16)…)"
        else
            fail "the two builds give byte-identical $file"
            if command -v diffoscope >/dev/null; then
                diffoscope --text "$builds/$package.diffoscope" "$one/$file" "$two/$file" >/dev/null 2>&1
                head -n 40 "$builds/$package.diffoscope" | sed 's/^/    /'
            fi
        fi
    done
}
if [ -n "${CI:-}${VELTARIN_CHECK_ALL:-}" ]; then
    compare_builds
else
    echo "SKIPPED: the second build and the comparison of the two packages: they run where CI is set, or by" \
        "make check-all."
fi

# --- lintian --------------------------------------------------------------------

# Tags that debian/source/lintian-overrides or the package's overrides explain
# are not shown; everything else is a failure, but the traces that one
# debian/ for several releases leaves on the older lintians
# (tests/packaging/lintian-tags.sh).
# shellcheck source=lintian-tags.sh
source "$here/lintian-tags.sh"
lintian --fail-on none --display-info --display-experimental --pedantic "$one/veltarin_${version}_amd64.changes" >"$work/lintian.out" 2>&1
lintian_rc=$?
tags=$(unexpected_lintian_tags "$work/lintian.out")
# With no unexpected tag, every tag shown is one of those.
known=$(grep -E '^[EWIPX]: ' "$work/lintian.out")
if [ $lintian_rc -ne 0 ]; then
    fail "lintian ran (exit code $lintian_rc)"
    tail -n 5 "$work/lintian.out" | sed 's/^/    /'
elif [ -z "$tags" ]; then
    pass "$(lintian --version) (pedantic, info, experimental) reports nothing on the source and binary packages" \
        "${known:+but what one debian/ for older releases leaves: $(tr '\n' ';' <<<"$known")}"
else
    fail "lintian reports:"
    sed 's/^/    /' <<<"$tags"
fi

# --- Fields and dependencies ----------------------------------------------------

field() { dpkg-deb -f "$deb" "$1"; }
check "Package veltarin, Version $version, Architecture amd64, Section games" \
    [ "$(field Package) $(field Version) $(field Architecture) $(field Section)" = "veltarin $version amd64 games" ]
depends=$(field Depends)
depends_on() { # the package name (an extended regular expression) as a whole item of Depends
    tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qxE "$1"
}
# Qt's core library is libqt6core6t64 from Debian 13 on (the 64-bit time_t
# transition renamed it).
for dep in qt6-qpa-plugins libqt6widgets6 libqt6gui6 'libqt6core6(t64)?' libc6; do
    check "Depends names $dep" depends_on "$dep"
done
# The Liberation 2 faces: in fonts-liberation from Debian 13 on, in
# fonts-liberation2 on Debian 12 (where fonts-liberation holds the old 1.x
# faces, and later a transitional package).
fonts='fonts-liberation (>= 1:2) | fonts-liberation2'
check "Depends names $fonts" grep -qF "$fonts" <<<"$depends"
check "the Qt libraries come with versions from dpkg-shlibdeps ($depends)" \
    grep -q 'libqt6widgets6 (>= [0-9]' <<<"$depends"

# --- Files ----------------------------------------------------------------------

dpkg-deb -c "$deb" >"$work/contents"
has_file() { # has_file MODE PATH
    awk -v mode="$1" -v path="./$2" '$1 == mode && $2 == "root/root" && $6 == path { found = 1 } END { exit !found }' \
        "$work/contents"
}
check "usr/games/Veltarin, executable, owned by root" has_file -rwxr-xr-x usr/games/Veltarin
for file in usr/share/applications/$app_id.desktop usr/share/metainfo/$app_id.metainfo.xml \
    usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/$app_id.png \
    usr/share/icons/hicolor/scalable/apps/$app_id.svg \
    usr/share/man/man6/Veltarin.6.gz usr/share/doc/veltarin/copyright usr/share/doc/veltarin/changelog.gz; do
    check "$file" has_file -rw-r--r-- "$file"
done
outside=$(awk '$6 !~ /^\.\/usr\// && $6 != "./" { print $6 }' "$work/contents")
check "nothing outside /usr${outside:+: $outside}" [ -z "$outside" ]
not_root=$(awk '$2 != "root/root" { print $6 }' "$work/contents")
check "everything owned by root${not_root:+ (not: $not_root)}" [ -z "$not_root" ]
# Every file carries the time of the last changelog entry, not of the build.
released=$(TZ=UTC date -d "@$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Timestamp)" '+%Y-%m-%d %H:%M')
other_times=$(TZ=UTC dpkg-deb -c "$deb" | awk -v t="$released" '$4 " " $5 != t { print $6 }')
check "every file is dated $released, the changelog's date${other_times:+ (not: $other_times)}" [ -z "$other_times" ]

# Debian's build flags with every hardening feature: a position-independent
# program whose relocations are all resolved at start and then made read-only.
hardened() {
    local dynamic
    dynamic=$(readelf -d "$root/usr/games/Veltarin") || return 1
    grep -q 'BIND_NOW' <<<"$dynamic" && grep -q 'FLAGS_1.*NOW.*PIE' <<<"$dynamic" \
        && readelf -lW "$root/usr/games/Veltarin" | grep -q GNU_RELRO
}

# --- Desktop entry, AppStream metadata, icons ------------------------------------

root=$work/root
dpkg-deb -x "$deb" "$root"
desktop=$root/usr/share/applications/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
entry() { sed -n "s/^$1=//p" "$desktop"; }

check "the program is PIE, linked with -z relro -z now" hardened

check "desktop-file-validate accepts the desktop entry" desktop-file-validate "$desktop"
if appstreamcli validate --no-net --explain "$metainfo" >"$work/appstream.out" 2>&1; then
    pass "appstreamcli validate --no-net accepts the metainfo"
else
    fail "appstreamcli validate --no-net accepts the metainfo"
    sed 's/^/    /' "$work/appstream.out"
fi
check "the desktop entry's icon is $app_id" [ "$(entry Icon)" = "$app_id" ]
check "the desktop entry starts /usr/games/Veltarin by its full path, as PATH may lack /usr/games" \
    [ "$(entry Exec)" = /usr/games/Veltarin -a -x "$root/usr/games/Veltarin" ]
check "the desktop entry's StartupWMClass is the window's WM_CLASS, Veltarin" [ "$(entry StartupWMClass)" = Veltarin ]
check "the metainfo's id is $app_id" grep -q "<id>$app_id</id>" "$metainfo"
check "the metainfo launches $app_id.desktop" \
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo"
russian() { grep -q '<name xml:lang="ru">Вельтарин 2000</name>' "$metainfo" \
    && grep -q '<summary xml:lang="ru">[^<]' "$metainfo"; }
check "the metainfo has a Russian name and summary" russian
check "the metainfo rates simulated gambling with play money: money-gambling moderate" \
    grep -q '<content_attribute id="money-gambling">moderate</content_attribute>' "$metainfo"
license=$(sed -n 's:.*<project_license>\(.*\)</project_license>.*:\1:p' "$metainfo")
# AppStream names licences as SPDX does, the copyright file as Debian does:
# SPDX's MIT is Debian's Expat.
copyright_license=$license
[ "$license" = MIT ] && copyright_license=Expat
check "the copyright file gives the metainfo's project licence ($license, $copyright_license) for all files" \
    awk -v lic="$copyright_license" '/^Files: \*$/ { all = 1 } all && /^License:/ { exit !($2 == lic) }' \
    "$root/usr/share/doc/veltarin/copyright"
check "LICENSE in the source has the copyright file's holders and licence text" \
    grep -qF "$(sed -n 's/^Copyright: //p' "$source_dir/debian/copyright" | head -n 1)" "$source_dir/LICENSE"

if bash "$here/check_icons.sh" "$root/usr/share/icons/hicolor" "$app_id" "$source_dir/resources/MAINICON.xpm" \
    >"$work/icons.out" 2>&1; then
    pass "every icon has the design ($(grep -c '^PASS' "$work/icons.out") checks)"
else
    fail "every icon has the design"
    grep -v '^PASS' "$work/icons.out" | sed 's/^/    /'
fi

# --- The packaged program runs ---------------------------------------------------

program=$root/usr/games/Veltarin
if start_x; then
    mkdir -m 700 "$work/runtime"
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/runtime" "$program" \
        >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    started+=("$game_pid")
    find_window() {
        win=$(X xdotool search --all --pid "$game_pid" --name "^$title\$" 2>/dev/null | head -n 1)
        [ -n "$win" ]
    }
    if wait_for 30 find_window; then
        pass "the packaged program opens the window \"$title\""
        class=$(X xprop -id "$win" WM_CLASS)
        check "its WM_CLASS is \"Veltarin\" ($class)" grep -q '"Veltarin", "Veltarin"' <<<"$class"
        # "Выход" at the bottom right of the start screen.
        X xdotool mousemove --window "$win" 605 386 click 1
        gone() { ! kill -0 "$game_pid" 2>/dev/null; }
        if wait_for 15 gone; then
            wait "$game_pid"
            rc=$?
            check "\"Выход\" ends it with exit code 0 (is $rc)" [ $rc -eq 0 ]
        else
            fail "\"Выход\" ends the packaged program"
        fi
    else
        fail "the packaged program opens the window \"$title\""
        sed 's/^/    /' "$work/game.err" | head -n 5
    fi
else
    fail "could not start Xvfb"
fi

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all package checks passed"
