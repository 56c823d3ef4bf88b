// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// A group frame that holds other controls.

#include "WinControl.h"

// A container inside an etched frame. Its children are placed from its own
// top-left corner, not from inside the frame.
class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TWinControl* parent);
};
