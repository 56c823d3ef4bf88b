// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The watch that ends the game in one line when another program destroys one
// of its windows on the X display.

#include "WindowWatch.h"

#include "Fatal.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

namespace WindowWatch {

namespace {

// Qt asks the X server to tell it of its own windows' changes, and so hears
// of a window's end too, which it leaves unhandled: the window is gone, the
// game's controls with it, and the loop would wait for ever. A window that Qt
// destroyed itself has no platform window any more when the news comes (the
// event arrives from the display after Qt's request), so only a window that
// Qt still holds was destroyed by someone else.
class Watch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
            return false;
        const xcb_window_t gone = static_cast<const xcb_destroy_notify_event_t*>(message)->window;
        for (const QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->handle() && xcb_window_t(window->winId()) == gone)
                Fatal::EndWith(QStringLiteral("another program destroyed the game's window; the game ends"));
        }
        return false;
    }
};

} // namespace

void EndWhenAWindowIsDestroyed()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    static Watch watch;
    qApp->installNativeEventFilter(&watch);
}

} // namespace WindowWatch
