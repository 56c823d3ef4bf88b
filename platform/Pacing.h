// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The pace of the old display. A race is as fast as the deer can be repainted,
// and on today's machines a repaint takes microseconds, so each one is given
// the time it took on the machines the game was made for. Headless (tests),
// repaints are not paced.
//
// While it waits for the next beat, the game answers screen readers'
// questions and the repaints a window moved away from the game's asks for,
// and takes in the player's clicks and keys: a screen reader sees each key
// as it comes and answers its own at once, and what reaches the game's window
// waits there for the race's end (the command queue holds it back; see
// CommandQueue.cpp). The toolkit's timers wait for the race's end too, as
// they would otherwise finish a click a screen reader started.
#include <chrono>
#include <functional>

namespace Pacing {

void AfterRepaint();

// Tests pace the headless platform too, to see what the wait answers.
void SetPaced(bool paced);

// Tests keep the beat's time: what time it is, and the wait until a time,
// in place of the steady clock and the wait that answers what comes while it
// lasts (the wait still answers what has come by then). Empty functions give
// the beat its own clock back; either way the beat starts anew.
using TimePoint = std::chrono::steady_clock::time_point;
void SetClock(std::function<TimePoint()> now, std::function<void(TimePoint until)> waitUntil);

} // namespace Pacing
