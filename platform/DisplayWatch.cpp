// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The game's own connection to the X server and what it tells: whether the
// server has gone, and why it refused the game.

#include "DisplayWatch.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace DisplayWatch {

namespace {

// Our own connection to the X server, opened before Qt's and kept the whole
// run: it tells whether the server is still there when Qt cannot say so.
xcb_connection_t* XWatch = nullptr;
constinit std::atomic<int> XWatchSocket = -1; // read in signal handlers
QString XRefusal;
bool XScreenMissing = false; // DISPLAY names a screen the server does not have
int XScreenCount = 0;        // how many it has

// The X library reads the screen's number with strtoul and keeps it in an
// int: "-1" comes out as -1, on which Qt indexes its list of screens and
// crashes, and a number beyond 32 bits wraps to another. So the number is
// read here from DISPLAY as it is written, after the display's number.
QString ScreenNamed(const QString& display)
{
    const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
    const QString place = colon >= 0 ? display.mid(colon + 1) : display.section(QLatin1Char('/'), -1);
    const qsizetype dot = place.indexOf(QLatin1Char('.'));
    return dot < 0 ? QStringLiteral("0") : place.mid(dot + 1);
}

bool HasScreen(const QString& screen, int screenCount)
{
    if (screen.isEmpty() || screen.size() > 9)
        return false;
    for (const QChar c : screen) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return screen.toInt() < screenCount;
}

} // namespace

QString MissingScreen(const QString& display, int screenCount)
{
    const QString screen = ScreenNamed(display);
    if (HasScreen(screen, screenCount))
        return {};
    const QString has = screenCount <= 0 ? QString()
        : screenCount == 1              ? QStringLiteral(" (it has only screen 0)")
                                        : QStringLiteral(" (it has screens 0 to %1)").arg(screenCount - 1);
    return QStringLiteral("DISPLAY %1 names screen %2, which the X server there does not have%3")
        .arg(display, screen, has);
}

void WatchX(bool showRefusal)
{
    // The library writes the server's reason for a refusal to stderr; it is
    // kept for the player's line even when Qt's diagnostics go out as they come.
    const int reason = memfd_create("x-refusal", MFD_CLOEXEC);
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
            if (showRefusal)
                (void)!write(STDERR_FILENO, text, std::size_t(read));
            XRefusal = QString::fromLocal8Bit(text, read).section(QLatin1Char('\n'), 0, 0).trimmed();
        }
        xcb_disconnect(XWatch);
        XWatch = nullptr;
    } else {
        // Connected, the server tells how many screens it has; one that
        // DISPLAY names beyond them, or that is no number, is no display to
        // watch, and Qt is not let near it.
        XScreenCount = xcb_setup_roots_length(xcb_get_setup(XWatch));
        XScreenMissing = !HasScreen(ScreenNamed(qEnvironmentVariable("DISPLAY")), XScreenCount);
        if (XScreenMissing) {
            xcb_disconnect(XWatch);
            XWatch = nullptr;
        } else {
            XWatchSocket = xcb_get_file_descriptor(XWatch);
        }
    }
    if (reason >= 0)
        close(reason);
}

bool WatchingX()
{
    return XWatch != nullptr;
}

QString Refusal()
{
    return XRefusal;
}

QString MissingScreen()
{
    return XScreenMissing ? MissingScreen(qEnvironmentVariable("DISPLAY"), XScreenCount) : QString();
}

void StopWatchingX()
{
    if (!XWatch)
        return;
    XWatchSocket = -1;
    xcb_disconnect(XWatch);
    XWatch = nullptr;
}

bool XServerGone(int waitMs)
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

} // namespace DisplayWatch
