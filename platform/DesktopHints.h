// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// What the window tells the X desktop of itself beyond what Qt tells: the
// desktop entry it belongs to, its icon name, and a frame that offers no
// resizing. Internal to the platform layer; elsewhere than on an X display
// these do nothing.

class QWidget;

// Names the desktop entry of the program on the window, for the desktops and
// task bars that look for it there (_GTK_APPLICATION_ID,
// _KDE_NET_WM_DESKTOP_FILE), as Wayland's app_id does.
void SetDesktopId(QWidget* window);

// Gives the window the application's title as its icon name, the name that
// task bars and icon boxes show where they show an icon name: both
// _NET_WM_ICON_NAME (which Qt sets from the window's icon text) and the old
// WM_ICON_NAME, in Latin-1, where the title can be written so.
void SetIconName(QWidget* window);

// Tells a window manager that reads the Motif hints (_MOTIF_WM_HINTS) that
// the window's frame offers neither resizing nor resize handles, keeping
// what else Qt asked for there. The window must be made.
void OfferNoResizing(QWidget* window);
