// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The window's system menu: its commands by number, greyed or not. Internal
// to the platform layer; the game sees it only as an HMENU.

#include "Messages.h"

#include <QMenu>

#include <map>

class QAction;

struct TSystemMenu {
    // Restore, Move, Size, Minimize, Maximize and Close, as the old desktop
    // listed them.
    TSystemMenu();

    QMenu menu;
    std::map<UINT, QAction*> commands;
};
