#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

"""Writes the icon of Вельтарин 2000 at every size from one design.

A fir tree on a field split down the middle: on the left a green tree on
blue, on the right a blue tree on green; a dark red trunk at the bottom.
Classic 16-colour VGA colours, no transparent colour.

The design lives on a 32 x 32 grid (below).  From it this script writes
  MAINICON.xpm                                 the 32 x 32 window icon the game loads
  icons/NxN/org.example.Veltarin.png           the desktop icon at 16 ... 256 px
  icons/scalable/org.example.Veltarin.svg      the same design as a drawing

At 64, 128 and 256 px every grid cell becomes a square of 2, 4 or 8 pixels,
so those are the 32 px icon blown up.  16, 24 and 48 px are drawn anew from
the same grid: each pixel covers a square of the grid (2, 4/3 or 2/3 cells
wide) and is tree if the tree covers at least half of it, else field; the
trunk is the design's rectangle with its edges moved to the nearest whole
pixels, kept centred and at least two pixels wide (at 24 px its 3 pixels
would straddle the centre line, so it is 2).  Left or right of the centre
line decides between green and blue, and the centre line always falls
between two pixels.  The icon stays hard-edged and in three colours at every
size, and blue and green swap in the mirror image just as in the 32 px one.
"""
import os
import struct
import zlib
from fractions import Fraction

GRID = 32
BLUE, GREEN, TRUNK = (0, 0, 255), (0, 255, 0), (128, 0, 0)

# Half-width of the tree on each row, from the top (row 1) down: three tiers,
# each starting narrower than the one above ends.  Half-width w covers
# columns 16-w .. 15+w, so the tree is symmetric about the line between
# columns 15 and 16.
TOP_ROW = 1
HALF_WIDTHS = [1, 1, 2, 2, 3, 4, 5, 6,            # top tier
               3, 4, 5, 6, 7, 8, 9, 10,           # middle tier
               5, 6, 7, 8, 9, 10, 11, 12, 13, 14]  # bottom tier
TRUNK_ROWS = range(TOP_ROW + len(HALF_WIDTHS), 31)
TRUNK_COLS = range(14, 18)

PNG_SIZES = [16, 24, 32, 48, 64, 128, 256]
APP_ID = "org.example.Veltarin"


def in_tree(x, y):
    i = y - TOP_ROW
    if 0 <= i < len(HALF_WIDTHS):
        w = HALF_WIDTHS[i]
        return 16 - w <= x <= 15 + w
    return False


def in_trunk(x, y):
    return y in TRUNK_ROWS and x in TRUNK_COLS


def colour(x, y, tree, trunk):
    """The colour of a pixel at grid column x (for the side) that is tree or trunk."""
    if trunk:
        return TRUNK
    left = x < GRID // 2
    if tree:
        return GREEN if left else BLUE
    return BLUE if left else GREEN


def overlap(a0, a1, b0, b1):
    return max(Fraction(0), min(a1, b1) - max(a0, b0))


def trunk_box(size):
    """The trunk's columns and rows at the given size: the design's rectangle
    with its edges on the nearest whole pixels (a half rounds up the icon),
    kept centred on the centre line and at least two pixels wide."""
    scale = Fraction(size, GRID)

    def nearest(v):  # halves go to the smaller number
        return int(-((-v + Fraction(1, 2)) // 1))

    half = max(1, nearest(Fraction(len(TRUNK_COLS), 2) * scale))
    top, bottom = nearest(TRUNK_ROWS[0] * scale), nearest((TRUNK_ROWS[-1] + 1) * scale)
    return range(size // 2 - half, size // 2 + half), range(top, max(bottom, top + 1))


def render(size):
    """Rows of (r, g, b) for the icon at size x size pixels."""
    cell = Fraction(GRID, size)  # grid cells per pixel
    trunk_cols, trunk_rows = trunk_box(size)
    rows = []
    for py in range(size):
        y0, y1 = py * cell, (py + 1) * cell
        row = []
        for px in range(size):
            x0, x1 = px * cell, (px + 1) * cell
            tree = Fraction(0)
            for gy in range(int(y0), min(GRID, int(y1) + 1)):
                for gx in range(int(x0), min(GRID, int(x1) + 1)):
                    if in_tree(gx, gy):
                        tree += overlap(x0, x1, gx, gx + 1) * overlap(y0, y1, gy, gy + 1)
            trunk = px in trunk_cols and py in trunk_rows
            row.append(colour(int(x0), py, tree >= cell * cell / 2, trunk))
        rows.append(row)
    return rows


def write_png(path, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    h, w = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)
    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9))
           + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def write_xpm(path, rows):
    chars = {BLUE: "b", GREEN: "g", TRUNK: "r"}
    lines = ["".join(chars[c] for c in row) for row in rows]
    out = ['/* XPM */',
           'static const char *const MAINICON[] = {',
           '/* columns rows colours chars-per-pixel */',
           f'"{GRID} {GRID} 3 1",',
           '"b c #0000FF",',
           '"g c #00FF00",',
           '"r c #800000",',
           '/* pixels */']
    out += [f'"{r}",' for r in lines[:-1]] + [f'"{lines[-1]}"', '};']
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def hex_colour(c):
    return "#%02X%02X%02X" % c


def write_svg(path):
    """The design as squares-and-steps on the 32-unit grid, edges on whole units."""
    def rect(x, y, w, h, c):
        return f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{hex_colour(c)}"/>'

    half = GRID // 2
    parts = [rect(0, 0, half, GRID, BLUE), rect(half, 0, half, GRID, GREEN)]
    for i, w in enumerate(HALF_WIDTHS):
        y = TOP_ROW + i
        parts.append(rect(half - w, y, w, 1, GREEN))
        parts.append(rect(half, y, w, 1, BLUE))
    parts.append(rect(TRUNK_COLS[0], TRUNK_ROWS[0], len(TRUNK_COLS), len(TRUNK_ROWS), TRUNK))
    svg = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!-- Вельтарин 2000: a fir tree on a field split down the middle (written by make_icon.py) -->',
           f'<svg xmlns="http://www.w3.org/2000/svg" width="{GRID}" height="{GRID}" '
           f'viewBox="0 0 {GRID} {GRID}" shape-rendering="crispEdges">']
    svg += parts + ['</svg>']
    with open(path, "w") as f:
        f.write("\n".join(svg) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    write_xpm(os.path.join(here, "MAINICON.xpm"), render(GRID))
    for size in PNG_SIZES:
        folder = os.path.join(here, "icons", f"{size}x{size}")
        os.makedirs(folder, exist_ok=True)
        write_png(os.path.join(folder, f"{APP_ID}.png"), render(size))
    folder = os.path.join(here, "icons", "scalable")
    os.makedirs(folder, exist_ok=True)
    write_svg(os.path.join(folder, f"{APP_ID}.svg"))


if __name__ == "__main__":
    main()
