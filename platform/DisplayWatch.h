// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The game's own watch on the X server: a connection of its own, opened
// before Qt's and kept the whole run, that tells whether the server is still
// there when Qt cannot say so, and why a server refused the game. What the
// game does when the server has gone is in Fatal.h. Internal to the platform
// layer.

#include <QString>

namespace DisplayWatch {

// Opens the game's own connection to the X server of DISPLAY, before Qt
// opens its own, and keeps it the whole run. A server that refuses the
// connection gives its reason, which Refusal() keeps; showRefusal also
// writes it out as the X library would have.
void WatchX(bool showRefusal);
bool WatchingX();
QString Refusal();
// Where DISPLAY names a screen the X server does not have (:0.9, :0.-1),
// which one and how many there are, in words for the player; nothing
// otherwise.
QString MissingScreen();
// The same for a DISPLAY and a server with that many screens: the screen
// is the text after the display's number and a dot, as written ("0" where
// none is written), and only a number below the count names a screen.
QString MissingScreen(const QString& display, int screenCount);
// On Wayland after all, the X server's fate is none of the game's.
void StopWatchingX();

// Whether the watched X server has gone: it closed the game's connection, or
// does so within waitMs (a killed server's connections close one after
// another). Safe in a signal handler.
bool XServerGone(int waitMs = 0);

} // namespace DisplayWatch
