// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#include "platform/StartUp.h"

#include <QtTest>

using StartUp::QtMessageMeaning;

Q_DECLARE_METATYPE(StartUp::QtMessageMeaning)

// What the game makes of Qt's messages, the whole run long: a lost display
// and the lack of memory each end it in one line of their own, a screen
// reader that answers a key late is nobody's business on stderr, and Qt's
// other messages go on as Qt would have them. Short of memory the X library
// closes the connection with a code of its own, which Qt reports in the same
// words as a server that went away: only the code and whether the display is
// still there tell them apart.
class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    void meaningOfQtMessages_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("displayAlive");
        QTest::addColumn<QtMessageMeaning>("meaning");
        const auto lost = QtMessageMeaning::DisplayLost;
        const auto memory = QtMessageMeaning::OutOfMemory;
        const auto ordinary = QtMessageMeaning::Ordinary;
        const QString broke = QStringLiteral("The X11 connection broke (error %1). Did the X11 server die?");

        QTest::newRow("X: out of memory, display there") << broke.arg(3) << true << memory;
        QTest::newRow("X: out of memory, display gone") << broke.arg(3) << false << lost;
        QTest::newRow("X: socket error, display gone") << broke.arg(1) << false << lost;
        QTest::newRow("X: socket error, display there (connection killed)") << broke.arg(1) << true << lost;
        QTest::newRow("X: parse error") << broke.arg(5) << true << lost;
        QTest::newRow("X: error 30 is not error 3") << broke.arg(30) << true << lost;
        QTest::newRow("Wayland: compositor gone")
            << "The Wayland connection broke. Did the Wayland compositor die?" << true << lost;
        QTest::newRow("Wayland: out of memory")
            << "The Wayland connection experienced a fatal error: Cannot allocate memory" << true << memory;
        QTest::newRow("no shared image segment")
            << "failed to mmap segment from X server (12: Cannot allocate memory) for size 1099392" << true << memory;
        QTest::newRow("no shared image segment, display gone")
            << "failed to mmap segment from X server (12: Cannot allocate memory) for size 1099392" << false << lost;
        QTest::newRow("no image") << "QImage: out of memory, returning null image" << true << memory;
        QTest::newRow("no thread")
            << "QThread::start: Thread creation error: Resource temporarily unavailable" << true << memory;
        QTest::newRow("no library")
            << "Cannot load library libqxcb.so: failed to map segment from shared object" << true << memory;
        QTest::newRow("GLib") << "GLib: ../glib/gmem.c:106: failed to allocate 4096 bytes" << true << memory;
        QTest::newRow("ordinary warning") << "QPainter::begin: Paint device returned engine == 0, type: 1" << true
                                          << ordinary;
        QTest::newRow("ordinary warning, display gone") << "QPainter::begin: Paint device returned engine == 0"
                                                        << false << lost;
        QTest::newRow("memory named in passing") << "QWidget::setMinimumSize: (memory/QLabel) Negative sizes"
                                                 << true << ordinary;
        QTest::newRow("empty") << QString() << true << ordinary;
        // The bridge to the screen reader, when the screen reader answers a
        // key too late: its keys are dropped and nothing is said. When the
        // screen reader's side is not there at all, Qt's word still goes out.
        const auto late = QtMessageMeaning::ScreenReaderLate;
        QTest::newRow("screen reader late") << "QSpiApplication::keyEventError  \"org.freedesktop.DBus.Error.NoReply\" "
                                               "\"Did not receive a reply.\"" << true << late;
        QTest::newRow("screen reader answer without its key")
            << "QSpiApplication::notifyKeyboardListenerCallback with no queued key called" << true
            << QtMessageMeaning::ScreenReaderMixUp;
        // EGL that Qt's Wayland plugin could not start, as when the
        // compositor ends while the window is made: the game draws without it.
        QTest::newRow("no EGL on Wayland") << "Failed to initialize EGL display 3001" << true
                                           << QtMessageMeaning::NoEgl;
        QTest::newRow("no screen reader registry") << "QSpiApplication::keyEventError  \"org.freedesktop.DBus.Error."
                                                      "ServiceUnknown\" \"The name is not activatable\"" << true << ordinary;
    }
    void meaningOfQtMessages()
    {
        QFETCH(QString, message);
        QFETCH(bool, displayAlive);
        QFETCH(QtMessageMeaning, meaning);
        QCOMPARE(StartUp::MeaningOf(message, displayAlive), meaning);
    }

    // The bridge to the screen reader speaks of its own bookkeeping in its
    // logging category: kept back. The same words in no category, and any
    // other category, go out; a lost display is still a lost display.
    void meaningOfTheScreenReaderBridge_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("category");
        QTest::addColumn<bool>("displayAlive");
        QTest::addColumn<QtMessageMeaning>("meaning");
        const QString gone = QStringLiteral("Could not find accessible on path: \"/org/a11y/atspi/accessible/2147483695\"");
        const QString subscription = QStringLiteral("Subscription string not handled: \"Window:Destroy:\"");
        const QByteArray bridge = "qt.accessibility.atspi";
        const auto quiet = QtMessageMeaning::ScreenReaderBridge;
        QTest::newRow("gone object") << gone << bridge << true << quiet;
        QTest::newRow("subscription") << subscription << bridge << true << quiet;
        QTest::newRow("no category") << gone << QByteArray() << true << QtMessageMeaning::Ordinary;
        QTest::newRow("another category") << gone << QByteArray("qt.qpa.xcb") << true << QtMessageMeaning::Ordinary;
        QTest::newRow("display gone") << gone << bridge << false << QtMessageMeaning::DisplayLost;
    }
    void meaningOfTheScreenReaderBridge()
    {
        QFETCH(QString, message);
        QFETCH(QByteArray, category);
        QFETCH(bool, displayAlive);
        QFETCH(QtMessageMeaning, meaning);
        QCOMPARE(StartUp::MeaningOf(message, displayAlive, category.isNull() ? nullptr : category.constData()), meaning);
    }
};

QTEST_GUILESS_MAIN(StartUpTest)
#include "tst_startup.moc"
