// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// A panel that holds other controls.

#include "WinControl.h"

enum TPanelBevel { bvNone, bvLowered, bvRaised };

// A container in the button-face colour inside a one-pixel bevel.
class TPanel : public TWinControl {
public:
    explicit TPanel(TWinControl* parent);
    TPanelBevel BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TPanelBevel bevel);

private:
    TPanelBevel m_bevelOuter = bvRaised;
};
