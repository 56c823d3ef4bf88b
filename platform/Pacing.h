#pragma once

// The pace of the old display. A race is as fast as the deer can be repainted,
// and on today's machines a repaint takes microseconds, so each one is given
// the time it took on the machines the game was made for. Headless (tests),
// repaints are not paced.
//
// While it waits for the next beat, the game answers what is not the
// player's input: screen readers' questions, and the repaints a window moved
// away from the game's asks for. Clicks and keys wait for the race's end, and
// so do the toolkit's timers, which would otherwise finish a click a screen
// reader started.
namespace Pacing {

void AfterRepaint();

} // namespace Pacing
