// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// A text with a window of its own and an optional sunken border.

#include "StaticText.h"

#include "Classic.h"
#include "PaintedWidget.h"
#include "WinControl.h"

#include <QLabel>

// Like a label, the widget is Qt's label for screen readers, and paints the
// old look itself, with its border.
TStaticText::TStaticText(TWinControl* parent)
    : TControl(parent, new TextWidget(parent->Widget(), [this](QPainter& p, const QWidget& w) {
          QRect text = w.rect();
          p.fillRect(text, Classic::ToQColor(Color()));
          if (m_borderStyle == sbsSunken) {
              Classic::PaintBevel(p, text, Classic::Edge::Lowered);
              text.adjust(1, 1, -1, -1);
          }
          Classic::PaintText(p, text, Caption(), w.palette());
      }), Kind::Windowed)
{
    static_cast<QLabel*>(Widget())->setTextFormat(Qt::PlainText);
}

void TStaticText::SetBorderStyle(TStaticBorderStyle style)
{
    m_borderStyle = style;
    Widget()->update();
}

int TStaticText::TextRoom() const
{
    return Width() - (m_borderStyle == sbsSunken ? 2 : 0);
}

void TStaticText::CaptionChanged()
{
    static_cast<TextWidget*>(Widget())->SetText(QString::fromStdString(Caption()));
    SizeToText(m_borderStyle == sbsSunken ? 1 : 0);
}
