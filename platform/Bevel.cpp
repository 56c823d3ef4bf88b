#include "Bevel.h"

#include "Classic.h"

#include <QPainter>
#include <QWidget>

namespace {

class BevelWidget : public QWidget {
public:
    BevelWidget(TBevel* owner, QWidget* parent) : QWidget(parent), m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        Classic::PaintBevel(p, rect(), m_owner->Style() == bsRaised ? Classic::Edge::Raised : Classic::Edge::Lowered);
    }

private:
    TBevel* m_owner;
};

} // namespace

TBevel::TBevel(TWinControl* parent)
    : TControl(parent, new BevelWidget(this, parent->Widget()), Kind::Graphic)
{
    Widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::SetStyle(TBevelStyle style)
{
    m_style = style;
    Widget()->update();
}
