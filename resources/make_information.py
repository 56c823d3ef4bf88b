#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

"""Writes platform/Information.xpm, the information message's 32 x 32 icon.

The old desktop's information sign: a white speech balloon, round with a
short tail at its lower left, outlined in black and casting a grey shadow to
the lower right, with a blue "i" in it (a round dot over a stem with a serif
at its upper left and a foot).  Hard-edged, in the classic 16-colour VGA
colours; what lies outside the balloon and its shadow is see-through, so the
box's own grey shows there.

The design is geometry on a 32 x 32 grid (below): a pixel belongs to a shape
where its centre lies inside it.
"""
import os

GRID = 32
COLOURS = {
    ".": "None",
    "k": "#000000",   # the outline
    "w": "#FFFFFF",   # the balloon
    "s": "#808080",   # its shadow
    "b": "#0000FF",   # the "i"
}

# The balloon: a circle, and the tail, a triangle from the circle's lower left
# down to its tip.
CENTRE, RADIUS = (15.0, 13.0), 12.5
TAIL = [(5.0, 18.0), (12.0, 24.5), (4.0, 29.5)]
SHADOW = 2  # pixels to the right and down

# The "i": a dot, and the stem with its serif and foot, as rectangles of whole
# pixels (left, top, right, bottom; right and bottom included).
DOT_CENTRE, DOT_RADIUS = (15.5, 7.0), 2.3
STEM = [(14, 11, 17, 20),   # the stem, four pixels wide
        (12, 11, 13, 12),   # the serif at its upper left
        (12, 21, 19, 22)]   # the foot


def in_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    d1, d2, d3 = side(a, b), side(b, c), side(c, a)
    return (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)


def in_balloon(x, y):
    if not (0 <= x < GRID and 0 <= y < GRID):
        return False
    cx, cy = x + 0.5, y + 0.5
    return ((cx - CENTRE[0]) ** 2 + (cy - CENTRE[1]) ** 2 <= RADIUS ** 2
            or in_triangle(cx, cy, *TAIL))


def in_i(x, y):
    cx, cy = x + 0.5, y + 0.5
    if (cx - DOT_CENTRE[0]) ** 2 + (cy - DOT_CENTRE[1]) ** 2 <= DOT_RADIUS ** 2:
        return True
    return any(l <= x <= r and t <= y <= b for l, t, r, b in STEM)


def pixel(x, y):
    if in_balloon(x, y):
        edge = any(not in_balloon(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        if edge:
            return "k"
        return "b" if in_i(x, y) else "w"
    if in_balloon(x - SHADOW, y - SHADOW):
        return "s"
    return "."


def main():
    rows = ["".join(pixel(x, y) for x in range(GRID)) for y in range(GRID)]
    out = ["/* XPM */",
           "static const char *const INFORMATION[] = {",
           "/* columns rows colours chars-per-pixel */",
           '"%d %d %d 1",' % (GRID, GRID, len(COLOURS))]
    out += ['"%s c %s",' % (key, value) for key, value in COLOURS.items()]
    out.append("/* pixels */")
    out += ['"%s"%s' % (row, "," if i < GRID - 1 else "") for i, row in enumerate(rows)]
    out.append("};")
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, os.pardir, "platform", "Information.xpm"), "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
