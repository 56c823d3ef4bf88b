// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// A group frame that holds other controls.

#include "GroupBox.h"

#include "Classic.h"
#include "PaintedWidget.h"

TGroupBox::TGroupBox(TWinControl* parent)
    : TWinControl(parent, new PaintedWidget(parent->Widget(), [this](QPainter& p, const QWidget& w) {
          p.fillRect(w.rect(), Classic::ToQColor(Color()));
          Classic::PaintGroupFrame(p, w.rect(), Classic::TextHeight(w.font()));
      }, QAccessible::Grouping))
{
}
