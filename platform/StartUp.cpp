#include "StartUp.h"

#include "DisplayWatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QRegularExpression>
#include <QStringList>

#include <xcb/xcb.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/common_interface_defs.h>
#endif

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <ctime>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace StartUp {

namespace {

struct State {
    std::atomic<bool> running = false;
    bool showQt = false;
    bool onlyWayland = false;
    std::mutex lock; // Qt reports from whichever thread noticed
    QStringList messages;
    int kept = -1; // the file that stands in for stderr meanwhile
};
State Start;

QtMessageHandler QtHandler = nullptr;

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
    const int original = DisplayWatch::PlayerOutput();
    dup2(original, STDERR_FILENO);
    DisplayWatch::SetPlayerOutput(STDERR_FILENO);
    close(original);
    close(Start.kept);
    Start.kept = -1;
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

// The words in which Qt and the libraries under it say that memory ran out:
// the C library's name for ENOMEM, Qt's own (an image it could not make),
// the system loader's for a library it could not map, GLib's, and a thread
// that could not be made (its stack is memory too).
bool NamesLackOfMemory(const QString& text)
{
    static const char* const words[] = {
        "Cannot allocate memory", "out of memory",     "failed to map segment",
        "failed to allocate",     "Thread creation error",
    };
    for (const char* said : words) {
        if (text.contains(QLatin1String(said), Qt::CaseInsensitive))
            return true;
    }
    return false;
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
// Qt's messages tell the rest. Short of memory, Qt finds no plugin it can
// map and says no more unless asked: that the memory is exhausted is
// checked first.
QString Failure(const QString& fatal)
{
    QStringList messages;
    {
        const std::lock_guard<std::mutex> guard(Start.lock);
        messages = Start.messages;
    }
    messages << fatal << LibraryOutput();
    const QString all = messages.join(QLatin1Char('\n'));

    if (NamesLackOfMemory(all) || DisplayWatch::MemoryExhausted())
        DisplayWatch::EndWithOutOfMemory();

    // Where logging rules keep Qt from naming it, the plugin is the first
    // that QT_QPA_PLATFORM names.
    static const QRegularExpression tried(QStringLiteral(R"re(Could not (find|load) the Qt platform plugin "([^"]*)")re"));
    const QRegularExpressionMatch first = tried.match(all);
    const QString plugin = first.hasMatch()
        ? first.captured(2)
        : Environment("QT_QPA_PLATFORM").section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0);
    const bool found = !first.hasMatch() || first.captured(1) == QLatin1String("load");
    if (plugin.startsWith(QLatin1String("wayland")) && !found) {
        if (Start.onlyWayland)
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
    if (plugin == QLatin1String("xcb") && DisplayWatch::XServerGone(500))
        DisplayWatch::EndWithDisplayLost();
    if (plugin == QLatin1String("xcb") && !DisplayWatch::WatchingX()) {
        const QString display = Environment("DISPLAY");
        if (display.isEmpty())
            return QStringLiteral("DISPLAY is not set, so there is no X display to open the window on");
        if (const QString refusal = DisplayWatch::Refusal(); !refusal.isEmpty())
            return QStringLiteral("the X server of DISPLAY %1 refused the connection: %2 (is XAUTHORITY right?)")
                .arg(display, refusal);
        return QStringLiteral("no X server answers on DISPLAY %1 (is DISPLAY right and the X server running?)")
            .arg(display);
    }
    // Found, it may not load: a library it needs is missing, or memory is short.
    if (const QString why = PluginLoadError(plugin); !why.isEmpty()) {
        if (NamesLackOfMemory(why))
            DisplayWatch::EndWithOutOfMemory();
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
    if (DisplayWatch::XServerGone(500))
        DisplayWatch::EndWithDisplayLost();
    if (DisplayWatch::MemoryExhausted() || NamesLackOfMemory(LibraryOutput()))
        DisplayWatch::EndWithOutOfMemory();
    const QString said = LibraryOutput().section(QLatin1Char('\n'), 0, 0).trimmed();
    DisplayWatch::EndWith(
        QStringLiteral("the start ended early%1").arg(said.isEmpty() ? QString() : QStringLiteral(": ") + said));
}

// The whole run long: a lost display and the lack of memory end the game in
// one line, before Qt goes on without the memory it needs (a black window
// and a warning for every paint) or ends the program as if the display had
// gone. While the platform starts, a failure is told in one line that names
// its cause.
void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    switch (MeaningOf(message, !DisplayWatch::XServerGone())) {
    case QtMessageMeaning::DisplayLost: DisplayWatch::EndWithDisplayLost();
    case QtMessageMeaning::OutOfMemory: DisplayWatch::EndWithOutOfMemory();
    case QtMessageMeaning::ScreenReaderLate:
    case QtMessageMeaning::ScreenReaderMixUp: return;
    case QtMessageMeaning::Ordinary: break;
    }
    if (Start.running) {
        if (Start.showQt)
            QtHandler(type, context, message);
        {
            const std::lock_guard<std::mutex> guard(Start.lock);
            Start.messages << message;
        }
        if (type == QtFatalMsg)
            DisplayWatch::EndWith(Failure(message));
        return;
    }
    QtHandler(type, context, message);
}

// Short of memory, Qt's X11 plugin may give up a connection it has half made
// and then wait for ever for its own thread that reads the display's events.
// While the platform starts, a watch looks twice a second: a start whose
// thread has not run since the last look while the address space is used up
// is stuck for want of memory, and is told so.
clockid_t StartClock;

void* WatchTheStart(void*)
{
    timespec before{};
    clock_gettime(StartClock, &before);
    while (Start.running) {
        const timespec pause{0, 500'000'000};
        nanosleep(&pause, nullptr);
        timespec now{};
        clock_gettime(StartClock, &now);
        if (Start.running && now.tv_sec == before.tv_sec && now.tv_nsec == before.tv_nsec
            && DisplayWatch::MemoryExhausted())
            DisplayWatch::EndWithOutOfMemory();
        before = now;
    }
    return nullptr;
}

// The watch's thread is small: a thread's usual stack would take megabytes of
// the very address space it watches.
void StartWatch()
{
    if (pthread_getcpuclockid(pthread_self(), &StartClock) != 0)
        return;
    pthread_attr_t small;
    if (pthread_attr_init(&small) != 0)
        return;
    pthread_attr_setstacksize(&small, 64 * 1024);
    pthread_attr_setdetachstate(&small, PTHREAD_CREATE_DETACHED);
    pthread_t watch;
    pthread_create(&watch, &small, WatchTheStart, nullptr);
    pthread_attr_destroy(&small);
}

} // namespace

QtMessageMeaning MeaningOf(const QString& message, bool displayAlive)
{
    if (!displayAlive)
        return QtMessageMeaning::DisplayLost;
    // Qt names the X library's reason for closing the connection by its
    // number, and one of them is that the library ran out of memory.
    static const QString noMemory =
        QStringLiteral("The X11 connection broke (error %1)").arg(XCB_CONN_CLOSED_MEM_INSUFFICIENT);
    if (message.startsWith(noMemory) || NamesLackOfMemory(message))
        return QtMessageMeaning::OutOfMemory;
    if (TellsDisplayLost(message))
        return QtMessageMeaning::DisplayLost;
    // The bridge to the screen reader waits a tenth of a second for its
    // answer on each key. A late answer ("no reply") is the screen reader's
    // business, not the player's; any other error still goes out.
    if (message.startsWith(QLatin1String("QSpiApplication::keyEventError")) && message.contains(QLatin1String("NoReply")))
        return QtMessageMeaning::ScreenReaderLate;
    if (message.startsWith(QLatin1String("QSpiApplication::notifyKeyboardListenerCallback with no queued key")))
        return QtMessageMeaning::ScreenReaderMixUp;
    return QtMessageMeaning::Ordinary;
}

bool ShowsQtMessages()
{
    return Start.showQt;
}

void KeepLibraryOutput()
{
    DisplayWatch::SetStarting(true);
    Start.showQt = qEnvironmentVariableIsSet("QT_DEBUG_PLUGINS") || qEnvironmentVariableIsSet("QT_LOGGING_RULES");
    if (Start.showQt)
        return;
    const int kept = memfd_create("start-output", MFD_CLOEXEC);
    const int original = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (kept >= 0 && original >= 0 && dup2(kept, STDERR_FILENO) >= 0) {
        Start.kept = kept;
        DisplayWatch::SetPlayerOutput(original);
#ifdef __SANITIZE_ADDRESS__
        // A sanitizer's report written meanwhile reaches the developer after all.
        __sanitizer_set_death_callback([] {
            char text[4096];
            for (off_t at = 0;;) {
                const ssize_t read = pread(Start.kept, text, sizeof text, at);
                if (read <= 0 || write(DisplayWatch::PlayerOutput(), text, std::size_t(read)) != read)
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

void Begin(bool onlyWayland)
{
    Start.onlyWayland = onlyWayland;
    std::atexit(OnExitDuringStart);
    Start.running = true;
    QtHandler = qInstallMessageHandler(OnQtMessage);
    StartWatch();
}

void Finished()
{
    if (NamesLackOfMemory(LibraryOutput()))
        DisplayWatch::EndWithOutOfMemory();
    Start.running = false;
    DisplayWatch::SetStarting(false);
    ReleaseLibraryOutput();
    const std::lock_guard<std::mutex> guard(Start.lock);
    Start.messages.clear();
}

} // namespace StartUp
