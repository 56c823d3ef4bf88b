#pragma once

// The screen reader's keys stay its own. Qt's bridge to the screen reader
// shows it every key first and hands on only the keys it leaves to the game;
// but it waits only a tenth of a second for the answer, and then hands on
// every key it still holds, the screen reader's own among them (a busy
// machine, a screen reader that answers late). While a screen reader listens
// those keys never reach the game, and neither do keypad keys: the keypad is
// the screen reader's (its review keys, "where am I"), and a keypad 8 handed
// on would be an arrow that chooses another deer. Internal to the platform.

namespace ScreenReaderKeys {

// Watches the keys from now on; once the application exists.
void Guard();

// The bridge said that it gave up waiting for the screen reader's answer on a
// key (it says so in one of Qt's messages, just before it hands on the keys it
// holds), on the thread that runs the windows.
void BridgeGaveUp();

} // namespace ScreenReaderKeys
