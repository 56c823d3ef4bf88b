// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The start's course: from Begin to Finished, Qt's messages are kept and a
// fatal one is told as the cause of a failed start; the whole run long, the
// messages that say the display was lost or memory ran out end the game in
// one line.

#include "StartUp.h"

#include "DisplayWatch.h"
#include "Fatal.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <mutex>

namespace StartUp {

namespace {

struct State {
    std::atomic<bool> running = false;
    bool onlyWayland = false;
    std::mutex lock; // Qt reports from whichever thread noticed
    QStringList messages;
};
State Start;

QtMessageHandler QtHandler = nullptr;

// Qt's X11 and Wayland platform plugins say so in these words when their
// connection breaks (the server ended, a remote display dropped), and then
// end the program from deep inside the event loop, or from the thread that
// reads the display's events.
bool TellsDisplayLost(const QString& message)
{
    return message.startsWith(QLatin1String("The X11 connection broke"))
        || message.startsWith(QLatin1String("The Wayland connection"));
}

// Something inside the start ended the program with exit(): the X library
// does so when the server goes away while it opens the display. Told too.
void OnExitDuringStart()
{
    if (!Start.running)
        return;
    if (DisplayWatch::XServerGone(500))
        Fatal::EndWithDisplayLost();
    if (Fatal::MemoryExhausted() || NamesLackOfMemory(LibraryOutput()))
        Fatal::EndWithOutOfMemory();
    const QString said = LibraryOutput().section(QLatin1Char('\n'), 0, 0).trimmed();
    Fatal::EndWith(
        QStringLiteral("the start ended early%1").arg(said.isEmpty() ? QString() : QStringLiteral(": ") + said));
}

// The whole run long: a lost display and the lack of memory end the game in
// one line, before Qt goes on without the memory it needs (a black window
// and a warning for every paint) or ends the program as if the display had
// gone. While the platform starts, a failure is told in one line that names
// its cause.
void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    switch (MeaningOf(message, !DisplayWatch::XServerGone(), context.category)) {
    case QtMessageMeaning::DisplayLost: Fatal::EndWithDisplayLost();
    case QtMessageMeaning::OutOfMemory: Fatal::EndWithOutOfMemory();
    case QtMessageMeaning::ScreenReaderLate:
    case QtMessageMeaning::ScreenReaderMixUp: return;
    case QtMessageMeaning::NoEgl:
    case QtMessageMeaning::ScreenReaderBridge:
        if (!ShowsQtMessages())
            return;
        break;
    case QtMessageMeaning::Ordinary: break;
    }
    if (Start.running) {
        if (ShowsQtMessages())
            QtHandler(type, context, message);
        QStringList before;
        {
            const std::lock_guard<std::mutex> guard(Start.lock);
            before = Start.messages;
            Start.messages << message;
        }
        if (type == QtFatalMsg)
            Fatal::EndWith(Failure(message, before, Start.onlyWayland));
        return;
    }
    QtHandler(type, context, message);
}

} // namespace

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

QtMessageMeaning MeaningOf(const QString& message, bool displayAlive, const char* category)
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
    if (message.startsWith(QLatin1String("Failed to initialize EGL display")))
        return QtMessageMeaning::NoEgl;
    // Under a screen reader the bridge tells of objects that went before the
    // screen reader asked for them, and of events it does not pass on,
    // hundreds of lines in a short game.
    if (category && qstrcmp(category, "qt.accessibility.atspi") == 0)
        return QtMessageMeaning::ScreenReaderBridge;
    return QtMessageMeaning::Ordinary;
}

void Begin(bool onlyWayland)
{
    Start.onlyWayland = onlyWayland;
    std::atexit(OnExitDuringStart);
    Start.running = true;
    QtHandler = qInstallMessageHandler(OnQtMessage);
    WatchForStuckStart(Start.running);
}

void Finished()
{
    if (NamesLackOfMemory(LibraryOutput()))
        Fatal::EndWithOutOfMemory();
    Start.running = false;
    Fatal::SetStarting(false);
    ReleaseLibraryOutput();
    const std::lock_guard<std::mutex> guard(Start.lock);
    Start.messages.clear();
}

} // namespace StartUp
