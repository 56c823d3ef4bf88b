// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The game's windows destroyed under it by another program on the X display
// (xdotool windowclose, a broken window manager): the game ends in one line,
// as when the display goes, instead of running on with no window. Internal to
// the platform layer.

namespace WindowWatch {

// From here on, for the whole run, on an X display; nothing elsewhere.
void EndWhenAWindowIsDestroyed();

} // namespace WindowWatch
