#pragma once

// The pace of the old display. A race is as fast as the deer can be repainted,
// and on today's machines a repaint takes microseconds, so each one is given
// the time it took on the machines the game was made for. Headless (tests),
// repaints are not paced.
namespace Pacing {

void AfterRepaint();

} // namespace Pacing
