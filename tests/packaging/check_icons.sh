#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# Checks that every icon in a hicolor tree shows the game's design: a fir tree
# on a field split down the middle, green on blue at the left and blue on
# green at the right, a dark red trunk at the bottom centre; hard-edged in
# exactly those three colours, blue and green swapping in the mirror image.
# Usage: check_icons.sh HICOLOR_DIR APP_ID [WINDOW_ICON.xpm]
# The 32 px icon must equal the window icon when that is given. The SVG is
# drawn at 64 px (two pixels a unit of its 32-unit grid) and checked the same
# way. Prints one line per check; exits 1 if any failed. Needs imagemagick and
# librsvg2-bin.
set -u
dir=${1:?usage: check_icons.sh HICOLOR_DIR APP_ID [WINDOW_ICON.xpm]}
id=${2:?usage: check_icons.sh HICOLOR_DIR APP_ID [WINDOW_ICON.xpm]}
window_icon=${3:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/veltarin-icons.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

blue="0,0,255" green="0,255,0" trunk="128,0,0"

# check_design NAME PNG SIZE
check_design() {
    local name=$1 png=$2 n=$3 size colours opaque mirror px rgb problems=""
    size=$(identify -format '%wx%h' "$png" 2>/dev/null)
    [ "$size" = "${n}x${n}" ] || { fail "$name is ${n}x${n} (is ${size:-unreadable})"; return; }

    # Every pixel as "x,y r,g,b".
    convert "$png" -alpha off -depth 8 txt:- 2>/dev/null \
        | sed -n 's/^\([0-9]*\),\([0-9]*\): (\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2 \3,\4,\5/p' >"$work/pixels"
    colours=$(cut -d' ' -f2 "$work/pixels" | sort -u | tr '\n' ' ')
    [ "$colours" = "$blue $green $trunk " ] \
        || problems+=" $(wc -w <<<"$colours") colours (${colours:0:48}...), not just blue, green and dark red;"
    # ImageMagick says True or true, by its version.
    opaque=$(identify -format '%[opaque]' "$png" 2>/dev/null)
    [ "${opaque,,}" = true ] || problems+=" not opaque;"

    # Mirrored left to right with green and blue swapped, it is itself.
    convert "$png" -alpha off -flop -separate -swap 1,2 -combine "$work/mirror.png"
    mirror=$(compare -metric AE "$png" "$work/mirror.png" null: 2>&1)
    [ "$mirror" = "0" ] || problems+=" $mirror pixels break the mirror symmetry;"

    # Samples at points of the 32-unit design, scaled to the icon.
    sample() { # sample X Y WANT WHAT
        px=$(( (2 * $1 + 1) * n / 64 )),$(( (2 * $2 + 1) * n / 64 ))
        rgb=$(grep -m1 "^$px " "$work/pixels" | cut -d' ' -f2)
        [ "$rgb" = "$3" ] || problems+=" $4 at $px is ($rgb);"
    }
    sample 3 3 "$blue" "left field"
    sample 28 3 "$green" "right field"
    sample 12 20 "$green" "left half of the tree"
    sample 19 20 "$blue" "right half of the tree"
    sample 15 28 "$trunk" "trunk"
    sample 16 28 "$trunk" "trunk"
    sample 15 31 "$blue" "field under the trunk"
    sample 16 31 "$green" "field under the trunk"

    if [ -z "$problems" ]; then pass "$name has the design"; else fail "$name:$problems"; fi
}

found=0
for png in "$dir"/*x*/apps/"$id".png; do
    [ -f "$png" ] || continue
    found=$((found + 1))
    folder=${png#"$dir"/}
    folder=${folder%%/*}
    check_design "$folder/apps/$id.png" "$png" "${folder%%x*}"
done
for size in 16 24 32 48 64 128 256; do
    [ -f "$dir/${size}x${size}/apps/$id.png" ] || fail "there is a ${size}x${size} icon"
done

svg=$dir/scalable/apps/$id.svg
if [ -f "$svg" ]; then
    if rsvg-convert -w 64 -h 64 "$svg" -o "$work/svg64.png" 2>/dev/null; then
        check_design "scalable/apps/$id.svg drawn at 64 px" "$work/svg64.png" 64
    else
        fail "rsvg-convert draws scalable/apps/$id.svg"
    fi
else
    fail "there is a scalable icon"
fi

if [ -n "$window_icon" ]; then
    diff=$(compare -metric AE "$window_icon" "$dir/32x32/apps/$id.png" null: 2>&1)
    if [ "$diff" = "0" ]; then pass "the 32 px icon is the window icon, pixel for pixel"
    else fail "the 32 px icon differs from the window icon in $diff pixels"; fi
fi

[ $found -gt 0 ] || fail "no PNG icons under $dir"
if [ $failures -ne 0 ]; then
    echo "$failures icon check(s) failed"
    exit 1
fi
echo "all icon checks passed"
