// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The window's frame as the X window manager tells it: asked for before the
// window shows, and watched until it is told.

#include "FrameExtents.h"

#include "QtXcb.h"

#include <QAbstractNativeEventFilter>
#include <QWidget>

#include <chrono>
#include <thread>

using namespace QtXcb;

namespace {

// Whether the atom is among the 32-bit values of the window's property.
bool Lists(xcb_connection_t* x, xcb_window_t window, xcb_atom_t property, xcb_atom_t atom)
{
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x, xcb_get_property(x, 0, window, property, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == atom)
            return true;
    }
    return false;
}

// The window's frame extents, if the window manager has set them, even to
// no frame at all; `answered` tells whether the X server answered at all.
std::optional<QMargins> ReadExtents(xcb_connection_t* x, xcb_window_t window, xcb_atom_t extents,
                                    bool* answered = nullptr)
{
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x, xcb_get_property(x, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (answered)
        *answered = bool(reply);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto* side = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // left, right, top, bottom
    return QMargins(int(side[0]), int(side[2]), int(side[1]), int(side[3]));
}

// Whether a window manager runs on the screen: some client redirects the
// mapping and configuring of the screen's top-level windows, which is what
// makes a client the window manager, whatever else it says or not.
bool WindowManagerRuns(xcb_connection_t* x, xcb_window_t root)
{
    const Reply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, root), nullptr));
    return !reply || (reply->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
}

} // namespace

std::optional<QMargins> FrameToCome(QWidget* window)
{
    xcb_connection_t* x = Connection();
    if (!x)
        return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    if (!screen)
        return std::nullopt;
    // With no window manager nothing frames the window.
    if (!WindowManagerRuns(x, screen->root))
        return QMargins();
    // Only a window manager that says it answers is asked; otherwise the
    // window is left to be made when it shows.
    const auto supportedCookie = Intern(x, "_NET_SUPPORTED");
    const auto requestCookie = Intern(x, "_NET_REQUEST_FRAME_EXTENTS");
    const auto extentsCookie = Intern(x, "_NET_FRAME_EXTENTS");
    const xcb_atom_t supported = AtomOf(x, supportedCookie);
    const xcb_atom_t request = AtomOf(x, requestCookie);
    const xcb_atom_t extents = AtomOf(x, extentsCookie);
    if (!supported || !request || !extents || !Lists(x, screen->root, supported, request))
        return std::nullopt;
    const auto id = xcb_window_t(window->winId());

    // The window manager answers by setting the window's frame extents, as it
    // does once it frames the window; a stale value from before is not taken.
    xcb_delete_property(x, id, extents);
    xcb_client_message_event_t ask = {};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = id;
    ask.type = request;
    xcb_send_event(x, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(x);

    // A window manager answers at once; one that is busy is not waited for
    // long, and the window is then placed again once it is framed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    for (;;) {
        bool answered = false;
        const std::optional<QMargins> frame = ReadExtents(x, id, extents, &answered);
        if (frame || !answered || std::chrono::steady_clock::now() >= deadline)
            return frame;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

std::optional<QMargins> FrameNow(QWidget* window)
{
    xcb_connection_t* x = Connection();
    if (!x || !window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    return ReadExtents(x, xcb_window_t(window->winId()), AtomOf(x, Intern(x, "_NET_FRAME_EXTENTS")));
}

namespace {

// Sees the window manager set the frame's extents on one window among all
// that comes from the X display, before Qt handles it.
class FrameWatch : public QObject, public QAbstractNativeEventFilter {
public:
    FrameWatch(QWidget* window, xcb_window_t id, xcb_atom_t extents, std::function<void()> told)
        : QObject(window), m_id(id), m_extents(extents), m_told(std::move(told))
    {
        qApp->installNativeEventFilter(this);
    }
    ~FrameWatch() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->window == m_id && change->atom == m_extents && change->state == XCB_PROPERTY_NEW_VALUE)
            m_told();
        return false;
    }

private:
    xcb_window_t m_id;
    xcb_atom_t m_extents;
    std::function<void()> m_told;
};

} // namespace

void WatchFrame(QWidget* window, std::function<void()> told)
{
    xcb_connection_t* x = Connection();
    if (!x)
        return;
    if (const xcb_atom_t extents = AtomOf(x, Intern(x, "_NET_FRAME_EXTENTS")))
        new FrameWatch(window, xcb_window_t(window->winId()), extents, std::move(told));
}
