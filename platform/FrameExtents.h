// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// What the game asks the X window manager about its window's frame: the frame
// it will put around the window, asked for before the window shows and
// watched until it is known. Internal to the platform layer; elsewhere than
// on an X display these do nothing.

#include <QMargins>

#include <functional>
#include <optional>

class QWidget;

// Asks the window manager of the X display what frame it will give the
// window, which must not show yet, and waits a moment for the answer: the
// frame's breadth on each side, no frame at all where no window manager runs,
// or nothing where it cannot say (no X display, or a window manager that does
// not answer such questions, or not soon). The window is made (given its X
// window) if it is asked.
std::optional<QMargins> FrameToCome(QWidget* window);

// The frame the window manager has told it puts around the window
// (_NET_FRAME_EXTENTS), no frame included; nothing if it has not told it yet.
std::optional<QMargins> FrameNow(QWidget* window);

// Calls `told` each time the window manager tells the frame it puts around
// the window, for as long as the window lives. The window is made (given its
// X window) if it is not yet.
void WatchFrame(QWidget* window, std::function<void()> told);
