// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// What the window tells the X desktop of itself beyond what Qt tells: its
// desktop entry, its icon name, and the Motif hints of a frame without
// resizing.

#include "DesktopHints.h"

#include "QtXcb.h"

#include <QCoreApplication>
#include <QWidget>

using namespace QtXcb;

namespace {

void SetText(xcb_connection_t* x, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const QByteArray& text)
{
    if (property)
        xcb_change_property(x, XCB_PROP_MODE_REPLACE, window, property, type, 8, uint32_t(text.size()),
                            text.constData());
}

// The Motif hints as Motif's window manager defined them: which of the
// functions and decorations fields hold, and in each the bit that makes the
// field list what is taken away rather than what is offered.
constexpr uint32_t HintsFunctions = 1u << 0;
constexpr uint32_t HintsDecorations = 1u << 1;
constexpr uint32_t FunctionAll = 1u << 0;
constexpr uint32_t FunctionResize = 1u << 1;
constexpr uint32_t DecorationAll = 1u << 0;
constexpr uint32_t DecorationResizeHandles = 1u << 2;

// A field of the hints with one function or decoration taken away.
uint32_t Without(uint32_t field, uint32_t all, uint32_t bit)
{
    return (field & all) ? field | bit : field & ~bit;
}

} // namespace

void SetDesktopId(QWidget* window)
{
    xcb_connection_t* x = Connection();
    const QByteArray id = QGuiApplication::desktopFileName().toUtf8();
    if (!x || id.isEmpty())
        return;
    const auto w = xcb_window_t(window->winId());
    // The three names asked at once: one wait for the display, not three.
    const auto utf8Cookie = Intern(x, "UTF8_STRING");
    const auto gtkCookie = Intern(x, "_GTK_APPLICATION_ID");
    const auto kdeCookie = Intern(x, "_KDE_NET_WM_DESKTOP_FILE");
    const xcb_atom_t utf8 = AtomOf(x, utf8Cookie);
    SetText(x, w, AtomOf(x, gtkCookie), utf8, id);
    SetText(x, w, AtomOf(x, kdeCookie), utf8, id);
}

void SetIconName(QWidget* window)
{
    const QString title = QCoreApplication::applicationName();
    window->setWindowIconText(title);
    xcb_connection_t* x = Connection();
    if (!x || title.isEmpty() || title.toLatin1() != title.toUtf8() || !window->testAttribute(Qt::WA_WState_Created))
        return;
    SetText(x, xcb_window_t(window->winId()), XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, title.toLatin1());
}

void OfferNoResizing(QWidget* window)
{
    xcb_connection_t* x = Connection();
    if (!x || !window->testAttribute(Qt::WA_WState_Created))
        return;
    const auto w = xcb_window_t(window->winId());
    const xcb_atom_t motif = AtomOf(x, Intern(x, "_MOTIF_WM_HINTS"));
    if (!motif)
        return;
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x, xcb_get_property(x, 0, w, motif, motif, 0, 5), nullptr));
    // flags, functions, decorations, input mode, status
    uint32_t hints[5] = {0, 0, 0, 0, 0};
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == int(sizeof hints))
        std::memcpy(hints, xcb_get_property_value(reply.get()), sizeof hints);
    if (!(hints[0] & HintsFunctions))
        hints[1] = FunctionAll;
    if (!(hints[0] & HintsDecorations))
        hints[2] = DecorationAll;
    hints[0] |= HintsFunctions | HintsDecorations;
    hints[1] = Without(hints[1], FunctionAll, FunctionResize);
    hints[2] = Without(hints[2], DecorationAll, DecorationResizeHandles);
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, w, motif, motif, 32, 5, hints);
}
