// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The window's size as the X server has it, asked of the server.

#include "DisplaySize.h"

#include "QtXcb.h"

#include <QWidget>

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
