// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The one line of advice the game gives at start when the machine's fonts
// fail it: none configured, none with Cyrillic letters, or the Liberation
// faces missing. Internal to the platform layer (and its tests).

#include "Types.h"

// Writes the advice, if any, to stderr after the program's name. Call it
// after the classic look is set up (which pins the game's faces).
void TellFontAdvice(const String& programName);
