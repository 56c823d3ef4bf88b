// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The pace of the old display: the wait after each repaint of a race, which
// answers everything but the toolkit's timers while it lasts.

#include "Pacing.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <utility>

namespace Pacing {

namespace {

using Clock = std::chrono::steady_clock;

// One control's repaint on a display of the game's time. A race is some 170
// ticks of seven repaints, about three seconds to watch (make bench).
constexpr auto RepaintTime = std::chrono::microseconds(2500);

// What the wait for the beat answers: everything but the toolkit's timers.
constexpr QEventLoop::ProcessEventsFlags Answered = QEventLoop::X11ExcludeTimers;

// Paced on a real display; headless only when a test asks for it.
int PacedByTest = -1;

// The time of the next beat, and a test's clock and wait if it keeps the time.
Clock::time_point NextBeat;
std::function<Clock::time_point()> TestNow;
std::function<void(Clock::time_point)> TestWait;

bool IsPaced()
{
    static const bool paced = [] {
        const QString name = QGuiApplication::platformName();
        return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
    }();
    return PacedByTest < 0 ? paced : PacedByTest == 1;
}

// The beat's own clock: a timer file that the event loop watches together
// with the display and the buses (the toolkit's timers wait, see Pacing.h).
// So the wait for the beat answers a screen reader's question as soon as it
// comes, not at the next beat: a screen reader that reviews the whole window
// asks hundreds of them, one after the other.
class Beat : public QObject {
public:
    Beat()
        : QObject(QCoreApplication::instance())
        , m_clock(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
    {
        if (m_clock >= 0)
            new QSocketNotifier(m_clock, QSocketNotifier::Read, this);
    }
    ~Beat() override
    {
        if (m_clock >= 0)
            close(m_clock);
    }
    Beat(const Beat&) = delete;
    Beat& operator=(const Beat&) = delete;

    // Answers what comes until the time, then returns.
    void WaitAnswering(Clock::time_point until) const
    {
        QCoreApplication::processEvents(Answered);
        if (m_clock < 0) {
            std::this_thread::sleep_until(until);
            return;
        }
        // The steady clock is the monotonic one.
        const auto since = until.time_since_epoch();
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
        itimerspec at{};
        at.it_value.tv_sec = seconds.count();
        at.it_value.tv_nsec = std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count();
        if (at.it_value.tv_sec == 0 && at.it_value.tv_nsec == 0)
            at.it_value.tv_nsec = 1;
        timerfd_settime(m_clock, TFD_TIMER_ABSTIME, &at, nullptr);
        while (Clock::now() < until)
            QCoreApplication::processEvents(Answered | QEventLoop::WaitForMoreEvents);
        // Stopped, the clock has nothing to say while the game rests, even if
        // it was a moment late to the beat.
        const itimerspec stopped{};
        timerfd_settime(m_clock, 0, &stopped, nullptr);
    }

private:
    int m_clock;
};

} // namespace

void AfterRepaint()
{
    if (!IsPaced())
        return;
    // Repaints follow a steady beat: the time the repaint itself took counts
    // towards its slot, and the first repaint after a rest starts a new beat.
    const auto now = TestNow ? TestNow() : Clock::now();
    if (NextBeat + RepaintTime < now)
        NextBeat = now;
    NextBeat += RepaintTime;
    if (TestWait) {
        QCoreApplication::processEvents(Answered);
        TestWait(NextBeat);
        return;
    }
    // The clock lives as long as the application.
    static QPointer<Beat> beat;
    if (!beat)
        beat = new Beat;
    beat->WaitAnswering(NextBeat);
}

void SetPaced(bool paced)
{
    PacedByTest = paced ? 1 : 0;
}

void SetClock(std::function<TimePoint()> now, std::function<void(TimePoint until)> waitUntil)
{
    TestNow = std::move(now);
    TestWait = std::move(waitUntil);
    NextBeat = {};
}

} // namespace Pacing
