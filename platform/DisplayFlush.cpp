// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// Sending what the program has asked of the X display on its way at once.

#include "DisplayFlush.h"

#include "QtXcb.h"

void SendToDisplayNow()
{
    if (xcb_connection_t* x = QtXcb::Connection())
        xcb_flush(x);
}
