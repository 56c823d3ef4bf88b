// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// A bevelled box outline, drawn on its parent.

#include "Control.h"

enum TBevelStyle { bsLowered, bsRaised };

// A bevelled box outline, drawn on the parent.
class TBevel : public TControl {
public:
    explicit TBevel(TWinControl* parent);
    TBevelStyle Style() const { return m_style; }
    void SetStyle(TBevelStyle style);

private:
    TBevelStyle m_style = bsLowered;
};
