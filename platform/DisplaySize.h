// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The window's size as the X server has it, which Qt does not say: Qt takes
// the size it asked for to be the window's until told otherwise. Internal to
// the platform layer.

#include <QSize>

class QWidget;

// The window's size as the X server has it, in the window's own pixels; an
// empty size elsewhere than on an X display, or for a window not made yet.
QSize SizeOnDisplay(QWidget* window);
