#include "Pacing.h"

#include <QEventLoop>
#include <QGuiApplication>

#include <chrono>
#include <thread>

namespace Pacing {

namespace {

using Clock = std::chrono::steady_clock;

// One control's repaint on a display of the game's time. A race is some 170
// ticks of seven repaints, about three seconds to watch (make bench).
constexpr auto RepaintTime = std::chrono::microseconds(2500);

bool IsPaced()
{
    static const bool paced = [] {
        const QString name = QGuiApplication::platformName();
        return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
    }();
    return paced;
}

} // namespace

void AfterRepaint()
{
    if (!IsPaced())
        return;
    // Repaints follow a steady beat: the time the repaint itself took counts
    // towards its slot, and the first repaint after a rest starts a new beat.
    static Clock::time_point next;
    const auto now = Clock::now();
    if (next + RepaintTime < now)
        next = now;
    next += RepaintTime;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
    std::this_thread::sleep_until(next);
}

} // namespace Pacing
