// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// A filled rectangle with its outline.

#include "Control.h"

enum TBrushStyle { bsSolid, bsBDiagonal };

// A filled rectangle with a thin black outline. A hatched brush draws only its
// lines; the parent shows between them.
class TShape : public TControl {
public:
    explicit TShape(TWinControl* parent);
    TColor BrushColor() const { return m_brushColor; }
    TBrushStyle BrushStyle() const { return m_brushStyle; }
    void SetBrush(TColor color, TBrushStyle style = bsSolid);

private:
    TColor m_brushColor = clWhite;
    TBrushStyle m_brushStyle = bsSolid;
};
