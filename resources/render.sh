#!/bin/bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# Regenerates the game's bitmaps from their editable sources:
#   upper.svg    -> upper.bmp    (666 x 91,  24-bit BMP)
#   lower.svg    -> lower.bmp    (650 x 107, 24-bit BMP)
#   make_icon.py -> MAINICON.xpm (the 32 x 32 window icon) and the desktop
#                   icons in icons/: 16 ... 256 px PNGs and the SVG
#   make_information.py -> ../platform/Information.xpm (the information message's sign)
# Needs python3, imagemagick (convert) and librsvg2-bin (rsvg-convert).
#
# The bottom-left pixel of each picture is its transparency key; it is
# stamped again after rendering so that antialiasing can never change it.
set -euo pipefail
cd "$(dirname "$0")"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# svg width height output [extra convert drawing options...]
render_bmp() {
    local svg=$1 w=$2 h=$3 out=$4
    shift 4
    rsvg-convert -w "$w" -h "$h" "$svg" -o "$tmp/render.png"
    convert "$tmp/render.png" \
        -background white -alpha remove -alpha off \
        -gravity NorthWest -extent "${w}x${h}" \
        +antialias -stroke none "$@" \
        -type TrueColor BMP3:"$out"
}

# Banner: grey line on top, bottom and left; black frame inside it reaching
# the right edge; key pixel (0,90) = rgb(191,191,191).
render_bmp upper.svg 666 91 upper.bmp \
    -fill 'rgb(191,191,191)' \
        -draw 'rectangle 0,0 665,0' -draw 'rectangle 0,90 665,90' -draw 'rectangle 0,0 0,90' \
    -fill 'rgb(0,0,0)' \
        -draw 'rectangle 1,1 665,1' -draw 'rectangle 1,89 665,89' \
        -draw 'rectangle 1,1 1,89' -draw 'rectangle 665,1 665,89' \
    -fill 'rgb(191,191,191)' -draw 'point 0,90'

# Sleigh picture: key pixel (0,106) = pure magenta.
render_bmp lower.svg 650 107 lower.bmp \
    -fill 'rgb(255,0,255)' -draw 'point 0,106'

# The icon at every size, from its one design.
python3 make_icon.py
# The information message's sign.
python3 make_information.py

echo "upper.bmp key: $(convert upper.bmp -format '%[pixel:p{0,90}]' info:)"
echo "lower.bmp key: $(convert lower.bmp -format '%[pixel:p{0,106}]' info:)"
