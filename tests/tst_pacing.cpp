// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The pacing's wait between a race's repaints: while it waits for the beat it
// answers what has come (posted work, and a socket with something to read, as
// a screen reader's questions come over the accessibility bus), and leaves the
// toolkit's timers for after the race. And the beat itself: a race lasts as
// long as the design's display took to repaint it, on a clock the test keeps.

#include "TestSupport.h"

#include "platform/Pacing.h"

#include <QSocketNotifier>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

class PacingTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Pacing::SetPaced(true); }
    void cleanup() { Pacing::SetPaced(false); }

    // A race of some 170 ticks, seven repaints each, lasts 2 to 4 seconds at
    // the old display's pace, whether the repaints take no time or most of
    // their slot (which then counts towards it). The test keeps the beat's
    // clock: the race takes no time of its own.
    void raceOfSomeHundredSeventyTicksLastsTwoToFourSeconds_data()
    {
        QTest::addColumn<int>("repaintMicroseconds");
        QTest::newRow("repaints that take no time") << 0;
        QTest::newRow("repaints that take 2 ms") << 2000;
    }
    void raceOfSomeHundredSeventyTicksLastsTwoToFourSeconds()
    {
        QFETCH(int, repaintMicroseconds);
        Pacing::TimePoint time = std::chrono::steady_clock::now();
        Pacing::SetClock([&] { return time += std::chrono::microseconds(repaintMicroseconds); },
                         [&](Pacing::TimePoint until) { time = std::max(time, until); });
        const auto ownClock = qScopeGuard([] { Pacing::SetClock({}, {}); });

        FreshForm form;
        Form1->FormActivate(Form1);
        Form1->SpeedButton1Click(Form1->SpeedButton1);
        Form1->ChoiceButton(1)->SetChecked(true);
        // Lane 1 leads by 13 pixels every four ticks, the others by 3 a tick:
        // 171 ticks from the start to the finish.
        int draws = 0;
        ScriptDraws([&draws](int draw, int) {
            ++draws;
            return draw % LaneCount == 0 && draw / LaneCount % 4 == 0 ? 4 : 3;
        });
        const Pacing::TimePoint start = time;
        QVERIFY(AnswerMessages([] { Form1->Button3Click(Form1->Button3); }).isEmpty());

        const int ticks = draws / LaneCount;
        const double seconds = std::chrono::duration<double>(time - start).count();
        const QString seen = QStringLiteral("a race of %1 ticks lasted %2 s").arg(ticks).arg(seconds);
        QVERIFY2(ticks >= 160 && ticks <= 180, qPrintable(seen));
        QVERIFY2(seconds >= 2.0 && seconds <= 4.0, qPrintable(seen + QStringLiteral(", want 2 to 4 s")));
    }

    void waitAnswersWhatComesButNotTheTimers()
    {
        QObject receiver;
        bool posted = false;
        QMetaObject::invokeMethod(&receiver, [&] { posted = true; }, Qt::QueuedConnection);

        int question[2];
        QVERIFY(pipe(question) == 0);
        QVERIFY(write(question[1], "?", 1) == 1);
        QSocketNotifier bus(question[0], QSocketNotifier::Read);
        bool answered = false;
        connect(&bus, &QSocketNotifier::activated, &receiver, [&] {
            char asked = 0;
            answered = read(question[0], &asked, 1) == 1;
        });

        // A timer already due when the repaint comes: it would finish a click
        // that a screen reader started, in the middle of the race.
        QTimer due;
        due.setSingleShot(true);
        bool timerRan = false;
        connect(&due, &QTimer::timeout, &receiver, [&] { timerRan = true; });
        due.start(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

        Pacing::AfterRepaint();
        const bool postedInTheWait = posted;
        const bool answeredInTheWait = answered;
        const bool timerRanInTheWait = timerRan;
        QTest::qWait(10);
        close(question[0]);
        close(question[1]);

        QVERIFY2(postedInTheWait, "work posted before a repaint was not done in the wait after it");
        QVERIFY2(answeredInTheWait, "a socket with a question waiting (as the accessibility bus's) was not answered "
                                    "in the wait after a repaint");
        QVERIFY2(!timerRanInTheWait, "a timer of the toolkit ran in the wait after a repaint");
        QVERIFY2(timerRan, "the timer did not run after the race");
    }
};

QTEST_MAIN(PacingTest)
#include "tst_pacing.moc"
