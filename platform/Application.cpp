// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The application object: the platform started on the display the game goes
// to (with the watch over the start), the classic look, the forms and the loop.

#include "Application.h"

#include "Classic.h"
#include "DisplayWatch.h"
#include "Fatal.h"
#include "FontAdvice.h"
#include "Fonts.h"
#include "Form.h"
#include "ScreenReaderKeys.h"
#include "StartUp.h"
#include "WindowWatch.h"

#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <system_error>
#include <thread>

namespace {

String TitleFrom(const char* programPath)
{
    String name = programPath ? programPath : "";
    if (const auto slash = name.find_last_of('/'); slash != String::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.find('.'); dot != String::npos)
        name.erase(dot);
    for (std::size_t i = 1; i < name.size(); ++i)
        name[i] = char(std::tolower(static_cast<unsigned char>(name[i])));
    return name;
}

// Where the window goes, unless the player chose with QT_QPA_PLATFORM.
enum class WindowSystem { Chosen, X11, Wayland };

// The window goes to the X display whenever there is one, also in a Wayland
// session: through its X server the window keeps its fixed size and its place
// in the middle of the screen, which a Wayland client cannot ask for. With
// only a Wayland display it goes there natively.
WindowSystem ChooseWindowSystem()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return WindowSystem::Chosen;
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        return WindowSystem::X11;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return WindowSystem::Wayland;
    Fatal::EndWith(QStringLiteral("no display to open the window on (is DISPLAY set and the X server running?)"));
}

// Qt's platform plugins for that choice, tried in turn: on a Wayland desktop
// whose X server does not answer, the game still comes up natively.
QByteArray PlatformPlugins(WindowSystem system)
{
    if (system == WindowSystem::Wayland)
        return "wayland";
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb" : "xcb;wayland";
}

// QT_SCALE_FACTOR multiplies every size of the window. Qt takes any number
// it can read, and at 0, below it, at nan or inf the window has no size at
// all; at a factor beyond any screen it is too large to use; and below 1 Qt
// shrinks the window but not what it draws (a factor that small is beyond
// what Qt's scaling handles), so the window shows its top left part alone,
// without "Выход", and at 0.001 or less it is a pixel or none. The game says
// so in one line instead of running with no usable window. Words that are no
// number Qt leaves aside itself, at the factor 1.
constexpr double SmallestScaleFactor = 1;
constexpr double LargestScaleFactor = 10;

void CheckScaleFactor()
{
    const QByteArray given = qgetenv("QT_SCALE_FACTOR");
    bool number = false;
    const double factor = given.toDouble(&number);
    if (given.isEmpty() || !number || (factor >= SmallestScaleFactor && factor <= LargestScaleFactor))
        return;
    Fatal::EndWith(QStringLiteral("QT_SCALE_FACTOR is %1, at which the window cannot be shown whole (it must be a "
                                  "number from %2 to %3, such as 1.5)")
                       .arg(QString::fromLocal8Bit(given).trimmed())
                       .arg(SmallestScaleFactor)
                       .arg(LargestScaleFactor));
}

// Qt's X11 plugin takes the screen that DISPLAY names as the X library reads
// it, and crashes on one the server does not have (:0.-1). Such a DISPLAY
// is told at once, before Qt sees it; where Qt has another platform to try
// (a Wayland desktop), it tries that one instead.
void KeepQtFromAMissingScreen()
{
    const QString missing = DisplayWatch::MissingScreen();
    if (missing.isEmpty())
        return;
    QByteArrayList others;
    for (const QByteArray& plugin : qgetenv("QT_QPA_PLATFORM").split(';')) {
        if (plugin.split(':').constFirst() != "xcb")
            others << plugin;
    }
    if (others.isEmpty())
        Fatal::EndWith(missing);
    qputenv("QT_QPA_PLATFORM", others.join(';'));
}

// Qt reaches the session bus for the screen readers. Where the session has
// none, the D-Bus library would start one for the X display (dbus-launch),
// which outlives the game and writes under the home folder. The game uses
// only a bus the session already has: the one its environment names, or the
// user's own bus, which the library would otherwise find by itself.
void KeepToTheSessionsBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    if (folder.isEmpty())
        folder = "/run/user/" + QByteArray::number(getuid());
    // D-Bus addresses keep only these bytes as they are.
    QByteArray address = "unix:path=";
    for (const char c : folder + "/bus") {
        if (std::isalnum(static_cast<unsigned char>(c)) || std::strchr("-_/.\\*", c))
            address += c;
        else
            address += '%' + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}

} // namespace

// Made once and never destroyed: Qt's platform plugins may end the program
// with exit() from inside the event loop, and a static owner of the
// QApplication would then destroy it there. Run() frees the forms and the
// QApplication when the loop ends as it should.
TApplication* Application = new TApplication;

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

void SetUpClassicLook(const String& title, const TAppIdentity& identity)
{
    Classic::SetUpApplication();
    QApplication::setApplicationName(QString::fromStdString(title));
    QGuiApplication::setDesktopFileName(QString::fromStdString(identity.DesktopId));
    // Built into the program, the icon is read without asking the image
    // plugins which of them reads the format.
    if (identity.Icon)
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(QImage(identity.Icon))));
}

void TApplication::Initialize(int& argc, char** argv, const TAppIdentity& identity)
{
    m_identity = identity;
    if (!qApp)
        StartPlatform(argc, argv);
    SetUpClassicLook(TitleFrom(argc > 0 ? argv[0] : nullptr), m_identity);
    TellFontAdvice(m_identity.Name);
}

void TApplication::StartPlatform(int& argc, char** argv)
{
    Fatal::SetProgramName(m_identity.Name);
    // A thread's first allocation makes it an arena of its own, which reserves
    // 64 MB of address space. Under a cap (ulimit -v) a later thread's arena
    // may find no room, and GLib, allocating in Qt's thread for the session
    // bus, then aborts in its own words or recurses into a crash. The game
    // does its work in one thread: all of them share the main arena.
    mallopt(M_ARENA_MAX, 1);
    // A closed stderr must not end the game with a signal of its own.
    std::signal(SIGPIPE, SIG_IGN);
    Fatal::CatchOutOfMemory();
    Fatal::CatchFaults();
    CheckScaleFactor();
    // From here, the font configuration too says nothing unless the start fails.
    StartUp::KeepLibraryOutput();
    const WindowSystem system = ChooseWindowSystem();
    if (system != WindowSystem::Chosen)
        qputenv("QT_QPA_PLATFORM", PlatformPlugins(system));
    KeepToTheSessionsBus();
    Fonts::Pin();

    const bool tryX = qgetenv("QT_QPA_PLATFORM").contains("xcb") && !qEnvironmentVariableIsEmpty("DISPLAY");
    if (tryX) {
        DisplayWatch::WatchX(StartUp::ShowsQtMessages());
        KeepQtFromAMissingScreen();
    }
    StartUp::Begin(system == WindowSystem::Wayland);
    // Qt makes the folder that XDG_RUNTIME_DIR names where it is missing (the
    // desktop's theme looks there for a sandbox's note). The game keeps
    // nothing there, so a folder that Qt made for it is taken away again.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const bool runtimeMissing = !runtime.isEmpty() && access(runtime.constData(), F_OK) != 0 && errno == ENOENT;
    m_app = std::make_unique<QApplication>(argc, argv);
    // Asked first, Qt's bridge to screen readers connects to the session bus
    // and starts its thread for it: asked here, a failure there for want of
    // memory is the start's, told in its line with the libraries' words kept.
    (void)QAccessible::isActive();
    ScreenReaderKeys::Guard();
    if (runtimeMissing)
        rmdir(runtime.constData());
    StartUp::Finished();

    if (tryX && DisplayWatch::XServerGone())
        Fatal::EndWithDisplayLost();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        DisplayWatch::StopWatchingX();
    WindowWatch::EndWhenAWindowIsDestroyed();
    if (!QGuiApplication::primaryScreen())
        Fatal::EndWith(
            QStringLiteral("Qt's \"%1\" platform has no screen to show the window on%2")
                .arg(QGuiApplication::platformName(),
                     system == WindowSystem::Chosen
                         ? QStringLiteral(" (QT_QPA_PLATFORM chose it; unset it to use the X or Wayland display)")
                         : QString()));
    if (system != WindowSystem::Chosen)
        qunsetenv("QT_QPA_PLATFORM");
}

void TApplication::Adopt(TForm* form, std::function<void()> forget)
{
    m_forms.push_back({form, std::move(forget)});
}

namespace {

// Natively on Wayland, Qt 6.4 reads the compositor's events on a thread of
// its own, and the main thread prepares each of that thread's reads. The
// window closes inside the loop, so the compositor's answers to its closing
// come in while Qt takes its connection down; when the machine is busy, the
// reading thread may be told to stop before it took the read last prepared
// for it, and the thread that reads the windows' frame events then waits for
// that read for ever, and Qt's end waits for that thread (seen in about half
// the ends under sway on a busy machine, and in a bare Qt window too). Qt
// gives no way to its connection to settle that first. Its end takes a few
// milliseconds, in which the answers still owed go out (a screen reader's
// press of "Выход" is answered); one that has not ended in this time never
// will, and the game, which keeps nothing, ends with its exit code then.
constexpr auto QtsEndAtMost = std::chrono::milliseconds(300);
constinit std::atomic<bool> QtEnded = false;

void BoundQtsEnd(int code)
{
    try {
        std::thread([code] {
            std::this_thread::sleep_for(QtsEndAtMost);
            if (!QtEnded)
                _exit(code);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: Qt's end goes unbounded, as on X.
    }
}

} // namespace

int TApplication::Run()
{
    int code = 0;
    if (TForm* main = MainForm()) {
        main->Show();
        code = QApplication::exec();
    }
    for (auto it = m_forms.rbegin(); it != m_forms.rend(); ++it) {
        it->forget();
        delete it->form;
    }
    m_forms.clear();
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        BoundQtsEnd(code);
    m_app.reset();
    QtEnded = true;
    return code;
}
