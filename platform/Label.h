// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// A text drawn on its parent.

#include "Control.h"

// Text drawn on the parent, in the parent's colour. It sizes itself to its
// text whenever the text changes; its left edge stays put.
class TLabel : public TControl {
public:
    explicit TLabel(TWinControl* parent);

protected:
    void CaptionChanged() override;
    int TextRoom() const override;
};
