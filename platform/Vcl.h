// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// Everything the game uses of the platform, in one include.

#include "Application.h"
#include "Bevel.h"
#include "Button.h"
#include "Dialogs.h"
#include "Form.h"
#include "GroupBox.h"
#include "Label.h"
#include "Messages.h"
#include "Panel.h"
#include "RadioButton.h"
#include "Shape.h"
#include "SpeedButton.h"
#include "StaticText.h"
#include "SysUtils.h"
#include "Types.h"
#include "WinControl.h"
