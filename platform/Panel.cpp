#include "Panel.h"

#include "Classic.h"

#include <QPainter>
#include <QWidget>

namespace {

class PanelWidget : public QWidget {
public:
    PanelWidget(TPanel* owner, QWidget* parent) : QWidget(parent), m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Classic::ToQColor(m_owner->Color()));
        if (m_owner->BevelOuter() != bvNone) {
            Classic::PaintPanelFrame(p, rect(),
                                     m_owner->BevelOuter() == bvRaised ? Classic::Edge::Raised : Classic::Edge::Lowered);
        }
    }

private:
    TPanel* m_owner;
};

} // namespace

TPanel::TPanel(TWinControl* parent)
    : TWinControl(parent, new PanelWidget(this, parent->Widget()))
{
    SetColor(clBtnFace);
}

void TPanel::SetBevelOuter(TPanelBevel bevel)
{
    m_bevelOuter = bevel;
    Widget()->update();
}
