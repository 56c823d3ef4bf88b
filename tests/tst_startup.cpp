// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#include "platform/DisplayWatch.h"
#include "platform/Fatal.h"
#include "platform/StartUp.h"

#include <QtTest>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

using StartUp::QtMessageMeaning;
using StartUp::StartEnd;
using StartUp::StartFacts;

Q_DECLARE_METATYPE(StartUp::QtMessageMeaning)
Q_DECLARE_METATYPE(StartUp::StartFacts)
Q_DECLARE_METATYPE(StartUp::StartEnd)

namespace {

// The child of endsOfALibrary: it uses up its address space if told, and then
// ends as a library ends it, by abort() or by a trap (GLib's g_error).
[[noreturn]] void EndAsALibraryWould(const QByteArray& how)
{
    Fatal::SetProgramName("tst_startup");
    Fatal::CatchFaults();
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (how.startsWith("no memory")) {
        // A cap a few megabytes above what the process holds already.
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const auto used = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
        const rlimit cap{used + (rlim_t(4) << 20), RLIM_INFINITY};
        setrlimit(RLIMIT_AS, &cap);
    }
    std::raise(how.endsWith("abort") ? SIGABRT : SIGTRAP);
    std::_Exit(0);
}

} // namespace

// How the start tells the player what went wrong, headless: the screen that
// DISPLAY names read as written, the line a failed start is told in for each
// cause, and what the game makes of Qt's messages.
//
// Qt's messages, the whole run long: a lost display and the lack of memory
// each end the game in one line of their own, a screen reader that answers a
// key late is nobody's business on stderr, and Qt's other messages go on as
// Qt would have them. Short of memory the X library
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

    // The screen DISPLAY names, read as written: a number the X server has,
    // or none written (screen 0); anything else is told with the words as
    // they stand, never a number the X library made of them.
    void screenNamedByDisplay_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<int>("screens");
        QTest::addColumn<QString>("missing");
        const QString lacks = QStringLiteral("DISPLAY %1 names screen %2, which the X server there does not have%3");
        const QString one = QStringLiteral(" (it has only screen 0)");

        QTest::newRow("none written") << ":5" << 1 << QString();
        QTest::newRow("screen 0") << ":5.0" << 1 << QString();
        QTest::newRow("the last of three") << "host:5.2" << 3 << QString();
        QTest::newRow("a socket's path") << "/tmp/.X11-unix/X5" << 1 << QString();
        QTest::newRow("beyond three") << "host:5.3" << 3 << lacks.arg("host:5.3", "3", " (it has screens 0 to 2)");
        QTest::newRow("beyond one") << ":5.9" << 1 << lacks.arg(":5.9", "9", one);
        QTest::newRow("negative") << ":5.-1" << 1 << lacks.arg(":5.-1", "-1", one);
        QTest::newRow("beyond 32 bits") << ":5.99999999999" << 1 << lacks.arg(":5.99999999999", "99999999999", one);
        QTest::newRow("wrapping to screen 0") << ":5.4294967296" << 1 << lacks.arg(":5.4294967296", "4294967296", one);
        QTest::newRow("a sign") << ":5.+0" << 1 << lacks.arg(":5.+0", "+0", one);
        QTest::newRow("a dot and nothing") << ":5." << 1 << lacks.arg(":5.", "", one);
    }
    void screenNamedByDisplay()
    {
        QFETCH(QString, display);
        QFETCH(int, screens);
        QFETCH(QString, missing);
        QCOMPARE(DisplayWatch::MissingScreen(display, screens), missing);
    }

    // The line a failed start is told in, from what Qt said and what the
    // game found out: each cause its own words, and the lack of memory or a
    // display that has gone told as such whatever else was said. Each row
    // names only the facts that differ from a start that knows nothing (GCC
    // 12 would warn of every fact a designated initializer leaves out).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
    void failedStartIsToldByItsCause_data()
    {
        QTest::addColumn<StartFacts>("facts");
        QTest::addColumn<StartEnd>("end");
        QTest::addColumn<QString>("line");
        const QString noPlugin = QStringLiteral(
            "This application failed to start because no Qt platform plugin could be initialized. Reinstalling the "
            "application may fix this problem.\n\nAvailable platform plugins are: offscreen, xcb, wayland.\n");
        const QString notFound = QStringLiteral("Could not find the Qt platform plugin \"%1\" in \"\"");
        const QString notLoaded = QStringLiteral("Could not load the Qt platform plugin \"%1\" in \"\" even though it "
                                                 "was found.");
        const QStringList xcbNotLoaded{notLoaded.arg("xcb")};
        const auto told = StartEnd::Told;
        const auto gone = [] { return true; };
        const auto loads = [](const QString&) { return QString(); };

        QTest::newRow("no plugin of that name")
            << StartFacts{.fatal = noPlugin, .messages = {notFound.arg("bogus")}, .platforms = "bogus"} << told
            << "Qt has no platform plugin named \"bogus\" (QT_QPA_PLATFORM may name one of: offscreen, xcb, wayland)";
        QTest::newRow("no plugin at all")
            << StartFacts{.fatal = "no Qt platform plugin could be initialized", .messages = {notFound.arg("bogus")}}
            << told << "Qt has no platform plugin named \"bogus\", nor any other (apt-get install libqt6gui6)";
        QTest::newRow("the plugin named by QT_QPA_PLATFORM where Qt names none")
            << StartFacts{.fatal = noPlugin, .platforms = "minimal:size=1x1;xcb"} << told
            << "Qt could not start its \"minimal\" platform plugin (QT_DEBUG_PLUGINS=1 shows why)";
        QTest::newRow("no X11 plugin")
            << StartFacts{.fatal = noPlugin, .messages = {notFound.arg("xcb")}, .platforms = "xcb"} << told
            << "Qt's X11 plugin is missing (apt-get install libqt6gui6)";
        QTest::newRow("no Wayland plugin")
            << StartFacts{.fatal = noPlugin, .messages = {notFound.arg("wayland")}, .platforms = "wayland"} << told
            << "Qt's Wayland plugin is missing (apt-get install qt6-wayland)";
        QTest::newRow("no Wayland plugin, and only a Wayland display")
            << StartFacts{.fatal = noPlugin, .messages = {notFound.arg("wayland")}, .onlyWayland = true} << told
            << "there is only a Wayland display, and Qt's Wayland plugin is missing (apt-get install qt6-wayland)";
        QTest::newRow("no DISPLAY")
            << StartFacts{.fatal = noPlugin, .messages = xcbNotLoaded, .platforms = "xcb"} << told
            << "DISPLAY is not set, so there is no X display to open the window on";
        QTest::newRow("no X server there")
            << StartFacts{.fatal = noPlugin, .messages = xcbNotLoaded, .display = ":5"} << told
            << "no X server answers on DISPLAY :5 (is DISPLAY right and the X server running?)";
        QTest::newRow("the X server refused")
            << StartFacts{.fatal = noPlugin, .messages = xcbNotLoaded, .display = ":5",
                          .refusal = "Authorization required"} << told
            << "the X server of DISPLAY :5 refused the connection: Authorization required (is XAUTHORITY right?)";
        QTest::newRow("a screen the X server lacks")
            << StartFacts{.fatal = noPlugin, .messages = xcbNotLoaded, .display = ":5.-1",
                          .missingScreen = DisplayWatch::MissingScreen(":5.-1", 1)} << told
            << "DISPLAY :5.-1 names screen -1, which the X server there does not have (it has only screen 0)";
        QTest::newRow("the X server gone during the start")
            << StartFacts{.fatal = noPlugin, .messages = xcbNotLoaded, .display = ":5", .watchingX = true,
                          .xServerGone = gone} << StartEnd::DisplayLost << QString();
        QTest::newRow("a library of the plugin missing")
            << StartFacts{.fatal = noPlugin, .messages = xcbNotLoaded, .display = ":5", .watchingX = true,
                          .pluginLoadError = [](const QString&) { return QStringLiteral("libxcb-cursor.so.0: cannot "
                                                                                       "open shared object file"); }}
            << told << "Qt's \"xcb\" platform plugin does not load: libxcb-cursor.so.0: cannot open shared object file";
        QTest::newRow("no memory to map the plugin")
            << StartFacts{.fatal = noPlugin, .messages = xcbNotLoaded, .display = ":5", .watchingX = true,
                          .pluginLoadError = [](const QString&) { return QStringLiteral("libQt6XcbQpa.so.6: failed to "
                                                                                       "map segment from shared object"); }}
            << StartEnd::OutOfMemory << QString();
        QTest::newRow("the X plugin fails on a display that is there")
            << StartFacts{.fatal = noPlugin, .messages = xcbNotLoaded, .display = ":5", .watchingX = true,
                          .pluginLoadError = loads} << told
            << "Qt could not start its \"xcb\" platform plugin (QT_DEBUG_PLUGINS=1 shows why)";
        QTest::newRow("no XDG_RUNTIME_DIR for Wayland")
            << StartFacts{.fatal = noPlugin, .messages = {notLoaded.arg("wayland")}} << told
            << "XDG_RUNTIME_DIR is not set, so there is no Wayland compositor to find";
        QTest::newRow("no Wayland compositor")
            << StartFacts{.fatal = noPlugin, .messages = {notLoaded.arg("wayland")}, .waylandDisplay = "wayland-9",
                          .runtimeDir = "/run/user/0"} << told
            << "no Wayland compositor answers on WAYLAND_DISPLAY wayland-9 (is the Wayland compositor running?)";
        QTest::newRow("no Wayland compositor, none named")
            << StartFacts{.fatal = noPlugin, .messages = {notLoaded.arg("wayland")}, .runtimeDir = "/run/user/0"}
            << told << "no Wayland compositor answers on WAYLAND_DISPLAY wayland-0 (is the Wayland compositor running?)";
        QTest::newRow("memory named by a library")
            << StartFacts{.fatal = noPlugin, .messages = xcbNotLoaded,
                          .libraryOutput = "***MEMORY-ERROR***: [5]: GSlice: failed to allocate 496 bytes"}
            << StartEnd::OutOfMemory << QString();
        QTest::newRow("memory used up, whatever Qt said")
            << StartFacts{.fatal = noPlugin, .messages = {notFound.arg("bogus")}, .memoryExhausted = true}
            << StartEnd::OutOfMemory << QString();
    }
#pragma GCC diagnostic pop
    void failedStartIsToldByItsCause()
    {
        QFETCH(StartFacts, facts);
        QFETCH(StartEnd, end);
        QFETCH(QString, line);
        const StartUp::FailedStart failed = StartUp::FailureOf(facts);
        QCOMPARE(failed.end, end);
        QCOMPARE(failed.line, line);
    }

    // A library that ends the program (GLib aborts when it finds no memory,
    // or traps from g_error) while memory has run out: the game's one line
    // and exit code 1, not the signal. With memory to spare the abort or trap
    // is no lack of memory and ends the program as it would have.
    void endsOfALibrary_data()
    {
        QTest::addColumn<QByteArray>("how");
        QTest::addColumn<bool>("told");
        QTest::newRow("abort, no memory") << QByteArray("no memory, abort") << true;
        QTest::newRow("trap, no memory") << QByteArray("no memory, trap") << true;
        QTest::newRow("abort, memory to spare") << QByteArray("memory, abort") << false;
        QTest::newRow("trap, memory to spare") << QByteArray("memory, trap") << false;
    }
    void endsOfALibrary()
    {
        QFETCH(QByteArray, how);
        QFETCH(bool, told);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VELTARIN_END_AS", QString::fromLatin1(how));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        const QByteArray said = child.readAllStandardError();
        if (told) {
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            QCOMPARE(child.exitCode(), 1);
            QCOMPARE(said, QByteArray("tst_startup: there is not enough memory to run the game\n"));
        } else {
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            QCOMPARE(child.exitCode(), how.endsWith("abort") ? SIGABRT : SIGTRAP);
        }
    }
};

int main(int argc, char** argv)
{
    if (const QByteArray how = qgetenv("VELTARIN_END_AS"); !how.isEmpty())
        EndAsALibraryWould(how);
    QCoreApplication application(argc, argv);
    StartUpTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"
