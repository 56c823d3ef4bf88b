// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The screen reader's keys stay its own. Qt's bridge to the screen reader
// shows it every key first and hands on only the keys it leaves to the game;
// but it waits only a tenth of a second for the answer, and then hands on
// the key anyway, the screen reader's own too (a busy machine, a screen
// reader that answers late). While a screen reader listens, keypad keys
// handed on never reach the game: the keypad is the screen reader's (its
// review keys, "where am I"), and a keypad 8 handed on would be an arrow that
// chooses another deer. Internal to the platform.

namespace ScreenReaderKeys {

// Watches the keys from now on; once the application exists.
void Guard();

} // namespace ScreenReaderKeys
