#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# Builds the Debian package from a copy of the source tree, so that the tree
# stays clean and the results land in a folder of our choosing rather than in
# the tree's parent, where dpkg-buildpackage puts them.
# Usage: build-deb.sh SOURCE_DIR OUT_DIR [NAME [DPKG-BUILDPACKAGE OPTIONS...]]
# The copy is OUT_DIR/NAME (default veltarin); it holds the files git knows
# of or would take (ignored ones left out), or the whole tree without its
# build folders where there is no git. The packages, .buildinfo and .changes
# go to OUT_DIR. The copied files are dated now, whatever their dates in the
# tree: the package must not depend on them. The options default to
# -us -uc -b (binary packages, unsigned).
set -euo pipefail
source_dir=$(cd "${1:?usage: build-deb.sh SOURCE_DIR OUT_DIR [NAME [OPTIONS...]]}" && pwd)
out=${2:?usage: build-deb.sh SOURCE_DIR OUT_DIR [NAME [OPTIONS...]]}
name=${3:-veltarin}
shift $(($# < 3 ? $# : 3))
[ $# -gt 0 ] || set -- -us -uc -b

mkdir -p "$out"
out=$(cd "$out" && pwd)
tree=$out/$name
rm -rf "$tree"
mkdir -p "$tree"
# shellcheck source=lib/tree.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/tree.sh"
copy_tree "$source_dir" "$tree" -m

# As many jobs as there are processors, unless the caller said otherwise.
case " ${DEB_BUILD_OPTIONS:-} " in
*" parallel="*) ;;
*) export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$(nproc)" ;;
esac
cd "$tree"
dpkg-buildpackage "$@"
