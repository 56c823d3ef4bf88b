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
#include <cstdlib>

namespace DisplayWatch {

namespace {

// Our own connection to the X server, opened before Qt's and kept the whole
// run: it tells whether the server is still there when Qt cannot say so.
xcb_connection_t* XWatch = nullptr;
constinit std::atomic<int> XWatchSocket = -1; // read in signal handlers
QString XRefusal;
int XScreen = 0;           // the screen DISPLAY names (:0.1 names screen 1)
bool XScreenMissing = false; // which the server does not have
int XScreenCount = 0;      // how many it has

} // namespace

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
        // Connected without naming a screen, the server tells how many it
        // has; one that DISPLAY names beyond them is no display to watch.
        char* host = nullptr;
        int number = 0;
        if (xcb_parse_display(nullptr, &host, &number, &XScreen))
            std::free(host);
        XScreenCount = xcb_setup_roots_length(xcb_get_setup(XWatch));
        XScreenMissing = XScreen >= XScreenCount;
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
    if (!XScreenMissing)
        return {};
    const QString has = XScreenCount <= 0 ? QString()
        : XScreenCount == 1              ? QStringLiteral(" (it has only screen 0)")
                                         : QStringLiteral(" (it has screens 0 to %1)").arg(XScreenCount - 1);
    return QStringLiteral("DISPLAY %1 names screen %2, which the X server there does not have%3")
        .arg(qEnvironmentVariable("DISPLAY"))
        .arg(XScreen)
        .arg(has);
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
