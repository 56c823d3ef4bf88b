// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// A bevelled box outline, drawn on its parent.

#include "Bevel.h"

#include "Classic.h"
#include "PaintedWidget.h"
#include "WinControl.h"

TBevel::TBevel(TWinControl* parent)
    : TControl(parent, new PaintedWidget(parent->Widget(), [this](QPainter& p, const QWidget& w) {
          Classic::PaintBevel(p, w.rect(), m_style == bsRaised ? Classic::Edge::Raised : Classic::Edge::Lowered);
      }), Kind::Graphic)
{
    Widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::SetStyle(TBevelStyle style)
{
    m_style = style;
    Widget()->update();
}
