// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The decisions of where a window stands and what size it keeps, as plain
// functions of what the window system tells: the place of a centred window,
// the frame it is placed by, and the size put back after a resize. Internal
// to the platform layer (Placement.cpp acts on them).

#include <QMargins>
#include <QRect>
#include <QSize>

#include <optional>

// The screen a window is placed on: the whole of it, and the area that panels
// leave free.
struct ScreenArea {
    QRect whole;
    QRect room;
};

// Where the top-left corner of a window's frame of the given outer size goes:
// the frame centred on the screen, but kept within the area that panels leave
// free, its top-left corner first, so that a window larger than that area
// still shows its title bar and can be moved.
QPoint CentredFrame(const ScreenArea& screen, QSize outer);

// Where the top-left corner of the inside (the client area) of a window goes
// whose frame is centred: the frame's corner with the frame's breadth added.
QPoint CentredInside(const ScreenArea& screen, QSize inside, QMargins frame);

// The frame a window is placed by: the one the window system told, even if it
// is no frame at all (no window manager, or one that frames without a border);
// else, until it is told, the frame of the old desktop.
QMargins FrameToPlaceBy(const std::optional<QMargins>& told);

// What a window knows of itself when it has been resized.
struct SizeFacts {
    bool fixedSize = false; // set up, and of fixed size
    bool shown = false;     // visible and not minimized
    QSize now;              // the size it was given
    QSize held;             // the size it keeps
};

// The size a window asks for after it was resized, whoever resized it: a
// shown window of fixed size goes back to the size it keeps; every other
// resize stands (nothing is asked).
std::optional<QSize> SizeToPutBack(const SizeFacts& facts);
