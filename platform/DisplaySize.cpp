// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The window's size as the X server has it, asked of the server, and as the
// window manager tells it when it does not carry out a resize.

#include "DisplaySize.h"

#include "QtXcb.h"

#include <QAbstractNativeEventFilter>
#include <QWidget>

namespace {

// Sees the window manager's synthetic ConfigureNotify for one window among all
// that comes from the X display, before Qt handles it (Qt drops such a notify
// when it tells the geometry Qt last heard of).
class ToldSizeWatch : public QObject, public QAbstractNativeEventFilter {
public:
    ToldSizeWatch(QWidget* window, xcb_window_t id, std::function<void(QSize)> told)
        : QObject(window), m_window(window), m_id(id), m_told(std::move(told))
    {
        qApp->installNativeEventFilter(this);
    }
    ~ToldSizeWatch() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by a client, not by the server.
        if (event->response_type != (XCB_CONFIGURE_NOTIFY | 0x80))
            return false;
        const auto* notify = static_cast<const xcb_configure_notify_event_t*>(message);
        // Only an answer sent after the server carried out what the window
        // asked until its mark: the event's sequence number is that of the
        // last request of the program's the server had carried out then.
        if (notify->window == m_id && m_marked && uint16_t(notify->sequence - m_mark) < 0x8000) {
            const qreal ratio = m_window->devicePixelRatioF();
            m_told(QSize(qRound(notify->width / ratio), qRound(notify->height / ratio)));
        }
        return false;
    }

    // What the program has asked of the display so far is marked.
    void Mark(xcb_connection_t* x)
    {
        const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(x);
        xcb_discard_reply(x, cookie.sequence);
        xcb_flush(x);
        m_mark = uint16_t(cookie.sequence);
        m_marked = true;
    }

private:
    QWidget* m_window;
    uint16_t m_mark = 0;
    bool m_marked = false;
    xcb_window_t m_id;
    std::function<void(QSize)> m_told;
};

} // namespace

QSize SizeOnDisplay(QWidget* window)
{
    xcb_connection_t* x = QtXcb::Connection();
    if (!x || !window->testAttribute(Qt::WA_WState_Created))
        return {};
    const QtXcb::Reply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(x, xcb_get_geometry(x, xcb_window_t(window->winId())), nullptr));
    if (!reply)
        return {};
    const qreal ratio = window->devicePixelRatioF();
    return QSize(qRound(reply->width / ratio), qRound(reply->height / ratio));
}

void WatchToldSize(QWidget* window, std::function<void(QSize)> told)
{
    if (QtXcb::Connection())
        new ToldSizeWatch(window, xcb_window_t(window->winId()), std::move(told));
}

void MarkAsked(QWidget* window)
{
    xcb_connection_t* x = QtXcb::Connection();
    if (!x)
        return;
    for (QObject* child : window->children()) {
        if (auto* watch = dynamic_cast<ToldSizeWatch*>(child))
            watch->Mark(x);
    }
}
