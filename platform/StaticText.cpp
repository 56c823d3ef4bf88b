#include "StaticText.h"

#include "Classic.h"
#include "PaintedWidget.h"

TStaticText::TStaticText(TWinControl* parent)
    : TControl(parent, new PaintedWidget(parent->Widget(), [this](QPainter& p, const QWidget& w) {
          QRect text = w.rect();
          p.fillRect(text, Classic::ToQColor(Color()));
          if (m_borderStyle == sbsSunken) {
              Classic::PaintBevel(p, text, Classic::Edge::Lowered);
              text.adjust(1, 1, -1, -1);
          }
          Classic::PaintText(p, text, Caption(), w.palette());
      }), Kind::Windowed)
{
}

void TStaticText::SetBorderStyle(TStaticBorderStyle style)
{
    m_borderStyle = style;
    Widget()->update();
}

void TStaticText::CaptionChanged()
{
    SizeToText(m_borderStyle == sbsSunken ? 1 : 0);
}
