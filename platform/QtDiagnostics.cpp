// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// Which of Qt's messages the player sees: all of them, as they come, where
// Qt's diagnostics were asked for; else only those the game lets through.

#include "StartUp.h"

namespace StartUp {

// Whoever sets QT_DEBUG_PLUGINS or QT_LOGGING_RULES asks Qt for its
// diagnostics, and gets them as they come, the start's too. Read once: the
// game changes neither.
bool ShowsQtMessages()
{
    static const bool asked =
        qEnvironmentVariableIsSet("QT_DEBUG_PLUGINS") || qEnvironmentVariableIsSet("QT_LOGGING_RULES");
    return asked;
}

} // namespace StartUp
