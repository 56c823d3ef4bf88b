#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# Tries the game on a clean Debian release, in a chroot made with debootstrap
# from Debian's archive, as a newcomer or a Debian maintainer would.
#
#   check-release.sh RELEASE            the test command (scripts/test.sh) as
#                                       the README gives it, as root
#   check-release.sh RELEASE package    the package built as Debian's build
#                                       machines build it: only
#                                       build-essential and the Build-Depends,
#                                       as a user without a home, without
#                                       network, dpkg-buildpackage -us -uc
#                                       with the unit tests; then that
#                                       release's lintian --pedantic
#
# RELEASE is a Debian suite or code name: bookworm, trixie, sid, unstable …
# The first run of a release makes its base, debootstrap --variant=minbase, in
# the cache folder (VELTARIN_CHROOTS, /var/cache/veltarin-chroots by
# default) as RELEASE-base; later runs reuse it and never change it. Each run
# works on an overlay of the base that is thrown away at the end, so every run
# starts from the same clean system; only apt's downloaded packages and
# package lists are kept, in RELEASE-apt, so that a second run downloads next
# to nothing. One run per release at a time (a lock in the cache folder).
#
# Packages are installed with the network; the tests and the package build
# run without it (a network namespace of their own, with loopback only), so
# their X servers and buses never meet the machine's, and nothing they do
# reaches outside. The chroot has its own /proc, /sys, /dev with a private
# /dev/pts and /dev/shm, a private /tmp and the machine's resolv.conf; all of
# it lives in a mount and process namespace of its own, so however the run
# ends (an error, Ctrl-C, a kill) its mounts and processes end with it.
#
# DEB_BUILD_OPTIONS reaches the package build (nocheck leaves the tests out);
# nothing else of the caller's environment reaches inside.
#
# Needs root, debootstrap and util-linux's unshare (scripts/setup.sh installs
# them). VELTARIN_MIRROR chooses another mirror than http://deb.debian.org/debian.
# Prints what it does, the inner command's output as it comes, and one line
# saying what failed; exits non-zero if anything did.
set -euo pipefail
# The whole script is one block, read before it runs: a run that takes an
# hour must not read the rest of a file changed meanwhile.
{
usage="usage: check-release.sh RELEASE [test|package]"

if [ "${1:-}" = --inside ]; then
    inside=1
else
    inside=""
    release=${1:?$usage}
    mode=${2:-test}
    case $mode in test | package) ;; *) echo "$usage" >&2; exit 2 ;; esac
fi

say() { echo "check-release: $*"; }
keep() { mkdir -p "$logs" && cp -- "$@" "$logs/" 2>/dev/null || true; }
die() { echo "FAIL: $*" >&2; exit 1; }

# --- Outside: the base, the lock, the namespaces -----------------------------

if [ -z "$inside" ]; then
    [ "$(id -u)" -eq 0 ] || die "check-release.sh makes chroots and mounts file systems: run it as root"
    for tool in debootstrap unshare setpriv chroot ip flock; do
        command -v "$tool" >/dev/null || die "$tool is missing (scripts/setup.sh installs it)"
    done
    source_dir=$(cd "$(dirname "$0")/.." && pwd)
    cache=${VELTARIN_CHROOTS:-/var/cache/veltarin-chroots}
    mirror=${VELTARIN_MIRROR:-http://deb.debian.org/debian}
    mkdir -p "$cache"
    cache=$(cd "$cache" && pwd)
    base=$cache/$release-base

    exec 9>"$cache/$release.lock"
    if ! flock -n 9; then
        say "another check of $release runs; waiting for it to end"
        flock 9
    fi

    # debootstrap removes its own folder from the new system when it is done.
    if [ ! -x "$base/usr/bin/apt-get" ] || [ -e "$base/debootstrap" ]; then
        say "making the $release base with debootstrap from $mirror (once; it is kept in $base)"
        rm -rf "$base.new"
        start=$SECONDS
        if ! debootstrap --variant=minbase "$release" "$base.new" "$mirror" >"$cache/$release-base.log" 2>&1; then
            tail -n 5 "$cache/$release-base.log" | sed 's/^/    /' >&2
            die "debootstrap could not make a $release system from $mirror (log: $cache/$release-base.log)"
        fi
        rm -rf "$base"
        mv "$base.new" "$base"
        say "the $release base took $((SECONDS - start)) s"
    fi

    # A run killed outright leaves its folder (never a mount: those were in
    # its own namespace); with the lock held, no other run uses one.
    rm -rf "$cache/run-$release".*
    run=$(mktemp -d "$cache/run-$release.XXXXXX")
    trap 'rm -rf "$run"' EXIT
    mkdir -p "$cache/$release-apt/archives/partial" "$cache/$release-apt/lists/partial"
    # What a failed run leaves for a look: the logs, in the tree's build folder.
    logs=$source_dir/build/release-$release
    rm -rf "$logs"
    export release mode source_dir cache base run mirror logs
    # The run in namespaces of its own: when their first process ends, every
    # other process in them is killed and the mounts go. It dies with this
    # script, however that ends (--pdeathsig; --kill-child passes it on);
    # Ctrl-C or a kill of this script kills it at once.
    setpriv --pdeathsig KILL unshare --mount --propagation private --pid --fork --kill-child "$0" --inside &
    inner=$!
    trap 'kill -KILL $inner 2>/dev/null; wait $inner || true; echo "FAIL: check-release.sh $release $mode was stopped" >&2; exit 1' \
        INT TERM HUP
    rc=0
    wait $inner || rc=$?
    exit $rc
fi

# --- Inside the namespaces: the chroot ----------------------------------------

root=$run/root
mkdir -p "$run/upper" "$run/work" "$root"
mount -t overlay overlay -o "lowerdir=$base,upperdir=$run/upper,workdir=$run/work" "$root"
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$root/dev/pts"
mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
mount -t tmpfs -o mode=1777,nosuid,nodev tmp "$root/tmp"
mount --bind "$cache/$release-apt/archives" "$root/var/cache/apt/archives"
mount --bind "$cache/$release-apt/lists" "$root/var/lib/apt/lists"
rm -f "$root/etc/resolv.conf"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# apt keeps what it downloads (in the cache above); Debian's unstable mirror
# may carry a Release file past its validity date.
cat >"$root/etc/apt/apt.conf.d/90veltarin-check" <<'EOF'
APT::Keep-Downloaded-Packages "true";
Acquire::Check-Valid-Until "false";
EOF

# The tree as the package build copies it: the files git knows of or would
# take, or the whole tree without its build folders where there is no git.
src=/src/veltarin
mkdir -p "$root$src"
# shellcheck source=lib/tree.sh
source "$source_dir/scripts/lib/tree.sh"
copy_tree "$source_dir" "$root$src"

# A clean environment: nothing of the caller's (CI among it) reaches inside.
in_chroot() { # in_chroot [--offline] [--user UID] COMMAND...
    local offline="" user=0:0 home=/root
    [ "$1" = --offline ] && { offline=1; shift; }
    [ "$1" = --user ] && { user=$2:$2; home=/nonexistent; shift 2; }
    local cmd=(chroot --userspec="$user" "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
        HOME="$home" LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive "$@")
    if [ -n "$offline" ]; then
        unshare --net sh -c 'ip link set lo up && exec "$@"' sh "${cmd[@]}"
    else
        "${cmd[@]}"
    fi
}

release_name=$(. "$root/etc/os-release" && echo "$PRETTY_NAME")
say "a clean $release chroot: $release_name"
start=$SECONDS

if [ "$mode" = test ]; then
    # The README's test command installs what is missing: with the network.
    say "installing what the test command needs (scripts/setup.sh test)"
    if ! in_chroot bash -c "cd $src && scripts/setup.sh test" >"$run/setup.log" 2>&1; then
        tail -n 15 "$run/setup.log" | sed 's/^/    /'
        keep "$run/setup.log"
        die "scripts/setup.sh could not install the packages in the $release chroot (apt-get; the network," \
            "the mirror or a package name; log: $logs/setup.log)"
    fi
    say "installed in $((SECONDS - start)) s: $(grep -c '^Setting up' "$run/setup.log" || true) packages"
    say "the test command, scripts/test.sh, without network"
    start=$SECONDS
    if in_chroot --offline bash -c "cd $src && scripts/test.sh"; then
        say "the test command passed on $release_name in $((SECONDS - start)) s"
        exit 0
    fi
    keep "$root$src/build/Testing/Temporary/LastTest.log" "$root$src"/build/package-check/*.log
    die "the test command (scripts/test.sh) failed on $release_name, in a clean chroot (above; ctest's log in $logs)"

fi

# mode package: what Debian's build machines have (build-essential, the
# Build-Depends), lintian from the same release to look at the result.
say "installing build-essential, the Build-Depends and lintian"
if ! in_chroot bash -c "apt-get update -qq && apt-get install -y -qq --no-install-recommends build-essential lintian \
        && cd $src && apt-get build-dep -y -qq ./" >"$run/setup.log" 2>&1; then
    tail -n 15 "$run/setup.log" | sed 's/^/    /'
    keep "$run/setup.log"
    die "apt-get could not install the Build-Depends in the $release chroot (the network, the mirror or a" \
        "package name; log: $logs/setup.log)"
fi
say "installed in $((SECONDS - start)) s"
out=/build
mkdir -p "$root$out"
chown -R 65534:65534 "$root$out" "$root$src"
nobody=65534
say "dpkg-buildpackage -us -uc, as nobody, without network${DEB_BUILD_OPTIONS:+, DEB_BUILD_OPTIONS=$DEB_BUILD_OPTIONS}"
start=$SECONDS
version=$(chroot "$root" dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
if ! in_chroot --offline --user "$nobody" DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-}" \
    bash "$src/scripts/build-deb.sh" "$src" "$out" "veltarin-$version" -us -uc \
    >"$run/build.log" 2>&1; then
    grep -E '^[0-9]+% tests passed|^\s+[0-9]+ - ' "$run/build.log" | sed 's/^/    /'
    tail -n 15 "$run/build.log" | sed 's/^/    /'
    keep "$run/build.log"
    die "dpkg-buildpackage failed on $release_name (log: $logs/build.log)"
fi
say "built in $((SECONDS - start)) s; the unit tests at package build:" \
    "$(grep -E '^[0-9]+% tests passed' "$run/build.log" | tail -n 1)"
changes=$out/veltarin_${version}_$(chroot "$root" dpkg-architecture -qDEB_HOST_ARCH).changes
lintian_version=$(in_chroot lintian --version)
in_chroot lintian --fail-on none --pedantic --display-info --display-experimental --show-overrides "$changes" \
    >"$run/lintian.out" 2>&1 || die "lintian did not run (exit code $?)"
sed 's/^/    /' "$run/lintian.out"
# shellcheck source=../tests/packaging/lintian-tags.sh
source "$source_dir/tests/packaging/lintian-tags.sh"
if [ -n "$(unexpected_lintian_tags "$run/lintian.out")" ]; then
    keep "$run/lintian.out"
    die "$lintian_version (pedantic) reports tags on $release_name that debian/ does not override:" \
        "$(unexpected_lintian_tags "$run/lintian.out" | tr '\n' ';')"
fi
say "$lintian_version (pedantic, info, experimental) reports nothing on $release_name but what is above:" \
    "overrides (O:) and what tests/packaging/lintian-tags.sh accepts, and says why"
exit 0
}
