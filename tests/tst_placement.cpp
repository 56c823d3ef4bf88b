// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// Where the window stands and what size it keeps, decided from what the
// window system tells: the size put back after a resize, whoever asked; the
// frame the window is placed by (a told frame of no breadth is a frame); and
// the centred place, kept clear of panels.

#include "TestEnvironment.h"

#include "platform/Placement.h"

#include <QtTest>

#include <optional>

namespace {

constexpr QSize Held(672, 409);
// The old desktop's frame: 4 px round, a title bar of 16 above.
const QMargins OldFrame(4, 20, 4, 4);

} // namespace

class PlacementTest : public QObject {
    Q_OBJECT
private slots:
    void sizeIsPutBackAfterAResize_data()
    {
        QTest::addColumn<bool>("fixedSize");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QSize>("now");
        // The size asked for, or none (an invalid size) if the resize stands.
        QTest::addColumn<QSize>("asked");
        const QSize nothing;
        QTest::newRow("shrunk by another client") << true << true << QSize(500, 300) << Held;
        QTest::newRow("grown by another client") << true << true << QSize(1000, 700) << Held;
        QTest::newRow("tiled to a screen's height") << true << true << QSize(672, 1004) << Held;
        QTest::newRow("one pixel narrower") << true << true << QSize(671, 409) << Held;
        QTest::newRow("at its size") << true << true << Held << nothing;
        QTest::newRow("hidden or minimized") << true << false << QSize(500, 300) << nothing;
        QTest::newRow("sizeable") << false << true << QSize(500, 300) << nothing;
    }
    void sizeIsPutBackAfterAResize()
    {
        QFETCH(bool, fixedSize);
        QFETCH(bool, shown);
        QFETCH(QSize, now);
        QFETCH(QSize, asked);
        const SizeFacts facts{.fixedSize = fixedSize, .shown = shown, .now = now, .held = Held};
        QCOMPARE(SizeToPutBack(facts).value_or(QSize()), asked);
    }

    void windowIsPlacedByTheFrameItIsTold_data()
    {
        QTest::addColumn<bool>("isTold");
        QTest::addColumn<QMargins>("told");
        QTest::addColumn<QMargins>("placedBy");
        QTest::newRow("not told: the old desktop's") << false << QMargins() << OldFrame;
        QTest::newRow("a frame") << true << QMargins(7, 31, 5, 4) << QMargins(7, 31, 5, 4);
        QTest::newRow("no frame") << true << QMargins() << QMargins();
    }
    void windowIsPlacedByTheFrameItIsTold()
    {
        QFETCH(bool, isTold);
        QFETCH(QMargins, told);
        QFETCH(QMargins, placedBy);
        QCOMPARE(FrameToPlaceBy(isTold ? std::optional(told) : std::nullopt), placedBy);
    }

    void insideStandsWhereItsFrameIsCentred_data()
    {
        QTest::addColumn<QRect>("whole");
        QTest::addColumn<QRect>("room");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QPoint>("inside");
        const QRect screen(0, 0, 1280, 1024);
        // (1280 - 672) / 2 = 304; (1024 - 409) / 2 = 307.
        QTest::newRow("no frame: the inside in the middle") << screen << screen << QMargins() << QPoint(304, 307);
        QTest::newRow("the old desktop's frame") << screen << screen << OldFrame << QPoint(304, 315);
        QTest::newRow("a lopsided frame") << screen << screen << QMargins(7, 31, 5, 4) << QPoint(305, 321);
        QTest::newRow("a second screen to the right")
            << QRect(1280, 0, 1920, 1080) << QRect(1280, 0, 1920, 1080) << QMargins() << QPoint(1280 + 624, 335);
        QTest::newRow("a screen lower than the window: the title bar kept on it")
            << QRect(0, 0, 640, 400) << QRect(0, 0, 640, 400) << OldFrame << QPoint(4, 20);
        QTest::newRow("a panel at the top of a low screen")
            << QRect(0, 0, 800, 440) << QRect(0, 30, 800, 410) << OldFrame << QPoint(64, 50);
    }
    void insideStandsWhereItsFrameIsCentred()
    {
        QFETCH(QRect, whole);
        QFETCH(QRect, room);
        QFETCH(QMargins, frame);
        QFETCH(QPoint, inside);
        QCOMPARE(CentredInside({whole, room}, Held, frame), inside);
        QCOMPARE(CentredFrame({whole, room}, Held.grownBy(frame)), inside - QPoint(frame.left(), frame.top()));
    }
};

QTEST_GUILESS_MAIN(PlacementTest)
#include "tst_placement.moc"
