#include "Shape.h"

#include "Classic.h"

#include <QPainter>
#include <QWidget>

namespace {

class ShapeWidget : public QWidget {
public:
    ShapeWidget(TShape* owner, QWidget* parent) : QWidget(parent), m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        Classic::PaintShape(p, rect(), Classic::ToQColor(m_owner->BrushColor()),
                            m_owner->BrushStyle() == bsSolid ? Classic::Brush::Solid : Classic::Brush::BDiagonal,
                            pos());
    }

private:
    TShape* m_owner;
};

} // namespace

TShape::TShape(TWinControl* parent)
    : TControl(parent, new ShapeWidget(this, parent->Widget()), Kind::Graphic)
{
}

void TShape::SetBrush(TColor color, TBrushStyle style)
{
    m_brushColor = color;
    m_brushStyle = style;
    Widget()->update();
}
