// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The information message.

#include "Types.h"

#include <initializer_list>

enum TMsgDlgType { mtInformation };
enum TMsgDlgBtn { mbOK };
using TMsgDlgButtons = std::initializer_list<TMsgDlgBtn>;

constexpr int mrOk = 1;

// A modal message, centred on the screen: the title "Information", the
// information icon, the text wrapped at half the screen's width and one "OK"
// button that Enter and Esc press too. The rest of the program takes no input
// until it is dismissed.
int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
