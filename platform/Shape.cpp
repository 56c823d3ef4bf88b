// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// A filled rectangle with its outline.

#include "Shape.h"

#include "Classic.h"
#include "PaintedWidget.h"
#include "WinControl.h"

// The paint callback reads the brush fields afresh at each paint, so SetBrush only has to store
// them.
TShape::TShape(TWinControl* parent)
    : TControl(parent, new PaintedWidget(parent->Widget(), [this](QPainter& p, const QWidget& w) {
          // Must not run while TControl is being constructed: the brush fields are initialised
          // after it.
          Classic::PaintShape(p, w.rect(), Classic::ToQColor(m_brushColor),
                              m_brushStyle == bsSolid ? Classic::Brush::Solid : Classic::Brush::BDiagonal, w.pos());
      }), Kind::Graphic)
{
}

void TShape::SetBrush(TColor color, TBrushStyle style)
{
    m_brushColor = color;
    m_brushStyle = style;
    // Queued by Qt, so several changes can share one paint.
    Widget()->update();
}
