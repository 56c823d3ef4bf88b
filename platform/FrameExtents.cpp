// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#include "FrameExtents.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace {

struct Free {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, Free>;

xcb_intern_atom_cookie_t Intern(xcb_connection_t* x, const char* name)
{
    return xcb_intern_atom(x, 0, uint16_t(std::strlen(name)), name);
}

xcb_atom_t AtomOf(xcb_connection_t* x, xcb_intern_atom_cookie_t cookie)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(x, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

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

// Qt's connection to the X display, if the program runs on one.
xcb_connection_t* QtsConnection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return native ? native->connection() : nullptr;
}

} // namespace

QMargins FrameToCome(QWidget* window)
{
    xcb_connection_t* x = QtsConnection();
    if (!x)
        return {};
    // Only a window manager that says it answers is asked; otherwise the
    // window is left to be made when it shows.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const auto supportedCookie = Intern(x, "_NET_SUPPORTED");
    const auto requestCookie = Intern(x, "_NET_REQUEST_FRAME_EXTENTS");
    const auto extentsCookie = Intern(x, "_NET_FRAME_EXTENTS");
    const xcb_atom_t supported = AtomOf(x, supportedCookie);
    const xcb_atom_t request = AtomOf(x, requestCookie);
    const xcb_atom_t extents = AtomOf(x, extentsCookie);
    if (!screen || !supported || !request || !extents || !Lists(x, screen->root, supported, request))
        return {};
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
        const Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(x, xcb_get_property(x, 0, id, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 16) {
            const auto* side = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
            // left, right, top, bottom
            return QMargins(int(side[0]), int(side[2]), int(side[1]), int(side[3]));
        }
        if (!reply || std::chrono::steady_clock::now() >= deadline)
            return {};
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void SendToDisplayNow()
{
    if (xcb_connection_t* x = QtsConnection())
        xcb_flush(x);
}
