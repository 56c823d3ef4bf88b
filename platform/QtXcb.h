// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// Qt's connection to the X display, and the few xcb helpers the files that
// speak to it share: a reply freed when it goes, and atoms by name. Internal
// to the platform layer.

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace QtXcb {

struct Free {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, Free>;

// Qt's connection to the X display, if the program runs on one.
inline xcb_connection_t* Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return native ? native->connection() : nullptr;
}

inline xcb_intern_atom_cookie_t Intern(xcb_connection_t* x, const char* name)
{
    return xcb_intern_atom(x, 0, uint16_t(std::strlen(name)), name);
}

inline xcb_atom_t AtomOf(xcb_connection_t* x, xcb_intern_atom_cookie_t cookie)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(x, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace QtXcb
