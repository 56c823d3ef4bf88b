#include "Label.h"

#include "Classic.h"
#include "PaintedWidget.h"

TLabel::TLabel(TWinControl* parent)
    : TControl(parent, new PaintedWidget(parent->Widget(), [this](QPainter& p, const QWidget& w) {
          p.fillRect(w.rect(), Classic::ToQColor(Color()));
          Classic::PaintText(p, w.rect(), Caption(), w.palette());
      }), Kind::Graphic)
{
}

void TLabel::CaptionChanged()
{
    SizeToText(0);
}
