// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// A panel that holds other controls, with its lowered edge.

#include "Panel.h"

#include "Classic.h"
#include "PaintedWidget.h"

TPanel::TPanel(TWinControl* parent)
    : TWinControl(parent, new PaintedWidget(parent->Widget(), [this](QPainter& p, const QWidget& w) {
          p.fillRect(w.rect(), Classic::ToQColor(Color()));
          if (m_bevelOuter != bvNone)
              Classic::PaintPanelFrame(p, w.rect(), m_bevelOuter == bvRaised ? Classic::Edge::Raised : Classic::Edge::Lowered);
      }, QAccessible::Grouping))
{
    SetColor(clBtnFace);
}

void TPanel::SetBevelOuter(TPanelBevel bevel)
{
    m_bevelOuter = bevel;
    Widget()->update();
}
