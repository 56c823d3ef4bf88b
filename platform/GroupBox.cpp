#include "GroupBox.h"

#include "Classic.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

namespace {

class GroupBoxWidget : public QWidget {
public:
    GroupBoxWidget(TGroupBox* owner, QWidget* parent) : QWidget(parent), m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Classic::ToQColor(m_owner->Color()));
        Classic::PaintGroupFrame(p, rect(), QFontMetrics(font()).height());
    }

private:
    TGroupBox* m_owner;
};

} // namespace

TGroupBox::TGroupBox(TWinControl* parent)
    : TWinControl(parent, new GroupBoxWidget(this, parent->Widget()))
{
}
