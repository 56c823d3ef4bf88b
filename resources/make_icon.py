#!/usr/bin/env python3
"""Writes MAINICON.xpm, the 32x32 window icon of Вельтарин 2000.

A fir tree on a field split down the middle: on the left a green tree on
blue, on the right a blue tree on green; a dark red trunk at the bottom.
Classic 16-colour VGA palette, no transparent colour.
"""
import os

W = H = 32
BLUE, GREEN, TRUNK = "b", "g", "r"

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


def in_tree(x, y):
    i = y - TOP_ROW
    if 0 <= i < len(HALF_WIDTHS):
        w = HALF_WIDTHS[i]
        return 16 - w <= x <= 15 + w
    return False


rows = []
for y in range(H):
    row = ""
    for x in range(W):
        left = x < 16
        if y in TRUNK_ROWS and x in TRUNK_COLS:
            c = TRUNK
        elif in_tree(x, y):
            c = GREEN if left else BLUE
        else:
            c = BLUE if left else GREEN
        row += c
    rows.append(row)

out = ['/* XPM */',
       'static const char *const MAINICON[] = {',
       '/* columns rows colours chars-per-pixel */',
       f'"{W} {H} 3 1",',
       f'"{BLUE} c #0000FF",',
       f'"{GREEN} c #00FF00",',
       f'"{TRUNK} c #800000",',
       '/* pixels */']
out += [f'"{r}",' for r in rows[:-1]] + [f'"{rows[-1]}"', '};']

path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "MAINICON.xpm")
with open(path, "w") as f:
    f.write("\n".join(out) + "\n")
