// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// A text drawn on its parent.

#include "Label.h"

#include "Classic.h"
#include "PaintedWidget.h"
#include "WinControl.h"

#include <QLabel>

// The widget is Qt's label, so screen readers read the text as a label and
// hear when it changes while it shows; it paints the old look itself instead
// of Qt's.
TLabel::TLabel(TWinControl* parent)
    : TControl(parent, new TextWidget(parent->Widget(), [this](QPainter& p, const QWidget& w) {
          p.fillRect(w.rect(), Classic::ToQColor(Color()));
          Classic::PaintText(p, w.rect(), Caption(), w.palette());
      }), Kind::Graphic)
{
    static_cast<QLabel*>(Widget())->setTextFormat(Qt::PlainText);
}

int TLabel::TextRoom() const
{
    return Width();
}

void TLabel::CaptionChanged()
{
    static_cast<TextWidget*>(Widget())->SetText(QString::fromStdString(Caption()));
    SizeToText(0);
}
