// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The pacing's wait between a race's repaints: while it waits for the beat it
// answers what has come (posted work, and a socket with something to read, as
// a screen reader's questions come over the accessibility bus), and leaves the
// toolkit's timers for after the race.

#include "TestSupport.h"

#include "platform/Pacing.h"

#include <QSocketNotifier>

#include <unistd.h>

#include <chrono>
#include <thread>

class PacingTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Pacing::SetPaced(true); }
    void cleanup() { Pacing::SetPaced(false); }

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
