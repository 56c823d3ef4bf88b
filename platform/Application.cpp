#include "Application.h"

#include "Classic.h"
#include "Fonts.h"
#include "Form.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPixmap>
#include <QPluginLoader>
#include <QRegularExpression>
#include <QStringList>
#include <QStyleFactory>

#include <xcb/xcb.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/common_interface_defs.h>
#endif

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include "resources/MAINICON.xpm"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>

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

// Where the player's line goes: the standard error the game was started with,
// also while the platform starts and the libraries' own output is kept back.
std::atomic<int> PlayerStderr = STDERR_FILENO;

// The game keeps no files, so when the machine fails it there is nothing to
// save: the player is told in one line and the process ends at once, without
// running any destructor inside a toolkit that has just lost its display.
// Whichever thread notices first tells it; any other waits for the end. A
// closed stderr changes nothing. Safe in a signal handler.
[[noreturn]] void EndWith(const char* line)
{
    static std::atomic_flag told = ATOMIC_FLAG_INIT;
    if (told.test_and_set())
        for (;;)
            pause();
    const int fd = PlayerStderr;
    for (std::size_t left = std::strlen(line); left > 0;) {
        const ssize_t written = write(fd, line, left);
        if (written <= 0 && errno != EINTR)
            break;
        if (written > 0) {
            line += written;
            left -= std::size_t(written);
        }
    }
    _exit(1);
}

[[noreturn]] void EndWith(const QString& line)
{
    EndWith(QStringLiteral("Вельтарин 2000: %1\n").arg(line).toUtf8().constData());
}

constexpr char DisplayLost[] = "Вельтарин 2000: the connection to the display was lost; the game ends\n";

// Where the window goes, unless the player chose with QT_QPA_PLATFORM.
enum class WindowSystem { Chosen, X11, Wayland };

WindowSystem TheWindowSystem = WindowSystem::Chosen;
QtMessageHandler QtHandler = nullptr;

// While the platform starts, Qt's messages and whatever its libraries write
// to stderr (the X library's refusal, Wayland's complaints) are kept back: a
// start that fails is told in one line of our own that names the cause, and
// one that succeeds says nothing. Whoever asks Qt for its diagnostics with
// QT_DEBUG_PLUGINS or QT_LOGGING_RULES gets them as they come.
struct StartUp {
    std::atomic<bool> running = false;
    bool showQt = false;
    std::mutex lock; // Qt reports from whichever thread noticed
    QStringList messages;
    int kept = -1; // the file that stands in for stderr meanwhile
    QString xRefusal; // the X server's reason for refusing us, if it did
};
StartUp Start;

void KeepLibraryOutput()
{
    const int kept = memfd_create("veltarin-start", MFD_CLOEXEC);
    const int original = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (kept >= 0 && original >= 0 && dup2(kept, STDERR_FILENO) >= 0) {
        Start.kept = kept;
        PlayerStderr = original;
#ifdef __SANITIZE_ADDRESS__
        // A sanitizer's report written meanwhile reaches the developer after all.
        __sanitizer_set_death_callback([] {
            char text[4096];
            for (off_t at = 0;;) {
                const ssize_t read = pread(Start.kept, text, sizeof text, at);
                if (read <= 0 || write(PlayerStderr, text, std::size_t(read)) != read)
                    break;
                at += read;
            }
        });
#endif
        return;
    }
    if (kept >= 0)
        close(kept);
    if (original >= 0)
        close(original);
}

// The first kilobytes that the libraries wrote to stderr while kept back.
QString LibraryOutput()
{
    if (Start.kept < 0)
        return {};
    char text[4096];
    const ssize_t read = pread(Start.kept, text, sizeof text, 0);
    return read > 0 ? QString::fromLocal8Bit(text, read) : QString();
}

void ReleaseLibraryOutput()
{
    if (Start.kept < 0)
        return;
    const int original = PlayerStderr;
    dup2(original, STDERR_FILENO);
    PlayerStderr = STDERR_FILENO;
    close(original);
    close(Start.kept);
    Start.kept = -1;
}

// Our own connection to the X server, opened before Qt's and kept the whole
// run: it tells whether the server is still there when Qt cannot say so.
xcb_connection_t* XWatch = nullptr;
std::atomic<int> XWatchSocket = -1; // read in signal handlers

void WatchX()
{
    // The library writes the server's reason for a refusal to stderr; it is
    // kept for the player's line even when Qt's diagnostics go out as they come.
    const int reason = memfd_create("veltarin-x", MFD_CLOEXEC);
    const int before = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const bool keep = reason >= 0 && before >= 0 && dup2(reason, STDERR_FILENO) >= 0;
    XWatch = xcb_connect(nullptr, nullptr);
    if (keep)
        dup2(before, STDERR_FILENO);
    if (before >= 0)
        close(before);
    if (xcb_connection_has_error(XWatch)) {
        char text[1024];
        const ssize_t read = keep ? pread(reason, text, sizeof text, 0) : 0;
        if (read > 0) {
            if (Start.showQt)
                (void)!write(STDERR_FILENO, text, std::size_t(read));
            Start.xRefusal = QString::fromLocal8Bit(text, read).section(QLatin1Char('\n'), 0, 0).trimmed();
        }
        xcb_disconnect(XWatch);
        XWatch = nullptr;
    } else {
        XWatchSocket = xcb_get_file_descriptor(XWatch);
    }
    if (reason >= 0)
        close(reason);
}

// The X server has gone: it closed our connection, or does so within the
// given time (a killed server's connections close one after another). Safe
// in a signal handler.
bool XServerGone(int waitMs = 0)
{
    const int watched = XWatchSocket;
    if (watched < 0)
        return false;
    // The server may have sent us an event everybody gets (the keyboard's
    // mapping changed), which stays unread: the hang-up says it all.
    pollfd watch{watched, POLLIN | POLLRDHUP, 0};
    if (poll(&watch, 1, waitMs) <= 0)
        return false;
    if (watch.revents & (POLLHUP | POLLERR | POLLRDHUP))
        return true;
    char byte = 0;
    const ssize_t got = recv(watched, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

// Qt does not expect the X server to end while it asks about the screens and
// may follow an empty answer into a crash. A fault after the server has gone
// is the lost display, told as such; any other fault is left to whoever
// handled it before us.
struct sigaction BeforeUs[2];

void OnFault(int signal)
{
    if (XServerGone(500))
        EndWith(DisplayLost);
    sigaction(signal, &BeforeUs[signal == SIGBUS], nullptr);
}

void CatchFaultsAfterDisplayLoss()
{
    struct sigaction action = {};
    action.sa_handler = OnFault;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &BeforeUs[0]);
    sigaction(SIGBUS, &action, &BeforeUs[1]);
}

constexpr char OutOfMemory[] = "Вельтарин 2000: there is not enough memory to run the game\n";

// Out of memory, Qt and the standard library throw, and nothing catches it:
// told in one line instead of an abort. Any other exception ends as before.
std::terminate_handler TerminateBefore = nullptr;

void OnTerminate()
{
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::bad_alloc&) {
            EndWith(OutOfMemory);
        } catch (...) {
        }
    }
    TerminateBefore();
}

// Qt's X11 and Wayland platform plugins say so in these words when their
// connection breaks (the server ended, a remote display dropped), and then
// end the program from deep inside the event loop, or from the thread that
// reads the display's events.
bool TellsDisplayLost(const QString& message)
{
    return message.startsWith(QLatin1String("The X11 connection broke"))
        || message.startsWith(QLatin1String("The Wayland connection"));
}

QString Environment(const char* name)
{
    return qEnvironmentVariable(name);
}

// Why the platform plugin that answers to the name does not load, in the
// system loader's words, or nothing if it loads.
QString PluginLoadError(const QString& name)
{
    for (const QString& folder : QCoreApplication::libraryPaths()) {
        const QDir platforms(folder + QLatin1String("/platforms"));
        for (const QString& file : platforms.entryList({QStringLiteral("*.so")}, QDir::Files)) {
            const QJsonArray keys = QPluginLoader(platforms.filePath(file)).metaData().value(QLatin1String("MetaData"))
                .toObject().value(QLatin1String("Keys")).toArray();
            if (!keys.contains(QJsonValue(name)))
                continue;
            // Qt remembers its own failed attempt; the system loader says why.
            if (void* library = dlopen(QFile::encodeName(platforms.filePath(file)).constData(), RTLD_NOW | RTLD_LOCAL)) {
                dlclose(library);
                return {};
            }
            const char* why = dlerror();
            return QString::fromLocal8Bit(why ? why : "").simplified();
        }
    }
    return {};
}

// Why the platform did not start, in the words the player needs: Qt names
// each platform plugin it tried and whether it found it; the libraries and
// Qt's messages tell the rest.
QString StartFailure(const QString& fatal)
{
    QStringList messages;
    {
        const std::lock_guard<std::mutex> guard(Start.lock);
        messages = Start.messages;
    }
    messages << fatal << LibraryOutput();
    const QString all = messages.join(QLatin1Char('\n'));

    if (all.contains(QLatin1String("Cannot allocate memory"), Qt::CaseInsensitive)
        || all.contains(QLatin1String("failed to map segment"), Qt::CaseInsensitive)
        || all.contains(QLatin1String("out of memory"), Qt::CaseInsensitive))
        return QStringLiteral("there is not enough memory to start the game");

    // Where logging rules keep Qt from naming it, the plugin is the first
    // that QT_QPA_PLATFORM names.
    static const QRegularExpression tried(QStringLiteral(R"re(Could not (find|load) the Qt platform plugin "([^"]*)")re"));
    const QRegularExpressionMatch first = tried.match(all);
    const QString plugin = first.hasMatch()
        ? first.captured(2)
        : Environment("QT_QPA_PLATFORM").section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0);
    const bool found = !first.hasMatch() || first.captured(1) == QLatin1String("load");
    if (plugin.startsWith(QLatin1String("wayland")) && !found) {
        if (TheWindowSystem == WindowSystem::Wayland)
            return QStringLiteral("there is only a Wayland display, and Qt's Wayland plugin is missing "
                                  "(apt-get install qt6-wayland)");
        return QStringLiteral("Qt's Wayland plugin is missing (apt-get install qt6-wayland)");
    }
    if (plugin == QLatin1String("xcb") && !found)
        return QStringLiteral("Qt's X11 plugin is missing (apt-get install libqt6gui6)");
    if (!found) {
        static const QRegularExpression available(QStringLiteral(R"(Available platform plugins are: ([^\n]*)\.)"));
        const QString names = available.match(fatal).captured(1);
        if (names.isEmpty())
            return QStringLiteral("Qt has no platform plugin named \"%1\", nor any other (apt-get install libqt6gui6)")
                .arg(plugin);
        return QStringLiteral("Qt has no platform plugin named \"%1\" (QT_QPA_PLATFORM may name one of: %2)")
            .arg(plugin, names);
    }
    if (plugin == QLatin1String("xcb") && XServerGone(500))
        return QStringLiteral("the connection to the display was lost; the game ends");
    if (plugin == QLatin1String("xcb") && !XWatch) {
        const QString display = Environment("DISPLAY");
        if (display.isEmpty())
            return QStringLiteral("DISPLAY is not set, so there is no X display to open the window on");
        if (!Start.xRefusal.isEmpty())
            return QStringLiteral("the X server of DISPLAY %1 refused the connection: %2 (is XAUTHORITY right?)")
                .arg(display, Start.xRefusal);
        return QStringLiteral("no X server answers on DISPLAY %1 (is DISPLAY right and the X server running?)")
            .arg(display);
    }
    // Found, it may not load: a library it needs is missing, or memory is short.
    if (const QString why = PluginLoadError(plugin); !why.isEmpty()) {
        if (why.contains(QLatin1String("failed to map segment")) || why.contains(QLatin1String("Cannot allocate memory")))
            return QStringLiteral("there is not enough memory to start the game");
        return QStringLiteral("Qt's \"%1\" platform plugin does not load: %2").arg(plugin, why);
    }
    if (plugin.startsWith(QLatin1String("wayland"))) {
        if (Environment("XDG_RUNTIME_DIR").isEmpty())
            return QStringLiteral("XDG_RUNTIME_DIR is not set, so there is no Wayland compositor to find");
        const QString display = Environment("WAYLAND_DISPLAY");
        return QStringLiteral("no Wayland compositor answers on WAYLAND_DISPLAY %1 (is the Wayland compositor "
                              "running?)")
            .arg(display.isEmpty() ? QStringLiteral("wayland-0") : display);
    }
    return QStringLiteral("Qt could not start its \"%1\" platform plugin (QT_DEBUG_PLUGINS=1 shows why)").arg(plugin);
}

// Something inside the start ended the program with exit(): the X library
// does so when the server goes away while it opens the display. Told too.
void OnExitDuringStart()
{
    if (!Start.running)
        return;
    if (XServerGone(500))
        EndWith(DisplayLost);
    const QString said = LibraryOutput().section(QLatin1Char('\n'), 0, 0).trimmed();
    EndWith(QStringLiteral("the start ended early%1").arg(said.isEmpty() ? QString() : QStringLiteral(": ") + said));
}

[[noreturn]] void NoDisplay()
{
    EndWith("Вельтарин 2000: no display to open the window on (is DISPLAY set and the X server running?)\n");
}

// The whole run long: a lost display ends the game in one line. While the
// platform starts, a failure is told in one line that names its cause.
void Messages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Once the X server has gone, whatever Qt still says about it is noise.
    if (TellsDisplayLost(message) || XServerGone())
        EndWith(DisplayLost);
    // A thread the toolkit needs could not be made: it would wait for ever.
    if (message.startsWith(QLatin1String("QThread::start: Thread creation error")))
        EndWith(OutOfMemory);
    if (Start.running) {
        if (Start.showQt)
            QtHandler(type, context, message);
        {
            const std::lock_guard<std::mutex> guard(Start.lock);
            Start.messages << message;
        }
        if (type == QtFatalMsg)
            EndWith(StartFailure(message));
        return;
    }
    QtHandler(type, context, message);
}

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
    NoDisplay();
}

// Qt's platform plugins for that choice, tried in turn: on a Wayland desktop
// whose X server does not answer, the game still comes up natively.
QByteArray PlatformPlugins(WindowSystem system)
{
    if (system == WindowSystem::Wayland)
        return "wayland";
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb" : "xcb;wayland";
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

void SetUpClassicLook(const String& title)
{
    Fonts::Pin();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setPalette(Classic::Palette());
    QApplication::setFont(Classic::ToQFont(TFont{}));
    QApplication::setApplicationName(QString::fromStdString(title));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Veltarin"));
    // Built into the program, the icon is read without asking the image
    // plugins which of them reads the format.
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(QImage(MAINICON))));
    if (!Fonts::HasCyrillic())
        std::fputs("Вельтарин 2000: no installed font has Cyrillic letters, so every text shows as empty boxes "
                   "(apt-get install fonts-liberation2)\n", stderr);
    else if (!Fonts::Installed())
        std::fputs("Вельтарин 2000: the Liberation fonts are missing (apt-get install fonts-liberation2); "
                   "texts will look different\n", stderr);
}

void TApplication::Initialize(int& argc, char** argv)
{
    m_title = TitleFrom(argc > 0 ? argv[0] : nullptr);
    if (!qApp) {
        // A closed stderr must not end the game with a signal of its own.
        std::signal(SIGPIPE, SIG_IGN);
        TerminateBefore = std::set_terminate(OnTerminate);
        TheWindowSystem = ChooseWindowSystem();
        if (TheWindowSystem != WindowSystem::Chosen)
            qputenv("QT_QPA_PLATFORM", PlatformPlugins(TheWindowSystem));
        KeepToTheSessionsBus();
        Fonts::Pin();

        Start.showQt = qEnvironmentVariableIsSet("QT_DEBUG_PLUGINS") || qEnvironmentVariableIsSet("QT_LOGGING_RULES");
        if (!Start.showQt)
            KeepLibraryOutput();
        const bool tryX = qgetenv("QT_QPA_PLATFORM").contains("xcb") && !qEnvironmentVariableIsEmpty("DISPLAY");
        if (tryX) {
            WatchX();
            CatchFaultsAfterDisplayLoss();
        }
        std::atexit(OnExitDuringStart);
        Start.running = true;
        QtHandler = qInstallMessageHandler(Messages);
        m_app = std::make_unique<QApplication>(argc, argv);
        Start.running = false;
        ReleaseLibraryOutput();

        if (tryX && XServerGone())
            EndWith(DisplayLost);
        // On Wayland after all, the X server's fate is none of the game's.
        if (XWatch && QGuiApplication::platformName() != QLatin1String("xcb")) {
            XWatchSocket = -1;
            xcb_disconnect(XWatch);
            XWatch = nullptr;
        }
        if (!QGuiApplication::primaryScreen())
            EndWith(QStringLiteral("Qt's \"%1\" platform has no screen to show the window on%2")
                        .arg(QGuiApplication::platformName(),
                             TheWindowSystem == WindowSystem::Chosen
                                 ? QStringLiteral(" (QT_QPA_PLATFORM chose it; unset it to use the X or Wayland display)")
                                 : QString()));
        {
            const std::lock_guard<std::mutex> guard(Start.lock);
            Start.messages.clear();
        }
        if (TheWindowSystem != WindowSystem::Chosen)
            qunsetenv("QT_QPA_PLATFORM");
    }
    SetUpClassicLook(m_title);
}

void TApplication::Adopt(TForm* form, std::function<void()> forget)
{
    m_forms.push_back({form, std::move(forget)});
}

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
    m_app.reset();
    return code;
}
