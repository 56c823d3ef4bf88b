// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The window's size as the X server has it, and as the window manager tells
// it, which Qt does not say: Qt takes the size it asked for to be the
// window's until told otherwise. Internal to the platform layer.

#include <QSize>

#include <functional>

class QWidget;

// The window's size as the X server has it, in the window's own pixels; an
// empty size elsewhere than on an X display, or for a window not made yet.
QSize SizeOnDisplay(QWidget* window);

// Calls `told` with the size a window manager tells the window it has by a
// synthetic ConfigureNotify, its answer to a move or resize the window asked
// for and that it did not carry out as asked (ICCCM 4.1.5) or carried out
// without resizing: only answers given after what the window asked until the
// last MarkAsked. For as long as the window lives; the window is made (given
// its X window) if it is not yet.
void WatchToldSize(QWidget* window, std::function<void(QSize)> told);

// Marks what the program has asked of the X display so far for the window's
// watch above, and sends it on its way.
void MarkAsked(QWidget* window);
