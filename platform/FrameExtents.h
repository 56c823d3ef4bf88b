// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The frame a window manager will put around a top-level window, asked for
// before the window shows. Internal to the platform layer.

#include <QMargins>

class QWidget;

// Asks the window manager of the X display what frame it will give the
// window, which must not show yet, and waits a moment for the answer: the
// frame's breadth on each side, or null margins where it cannot say (no X
// display, no window manager, or one that does not answer such questions,
// or not soon). The window is made (given its X window) if it is asked.
QMargins FrameToCome(QWidget* window);

// Sends what the program has asked of the X display so far on its way now,
// not when the event loop next runs; nothing elsewhere.
void SendToDisplayNow();
