#include "Label.h"

#include "Classic.h"

#include <QPainter>
#include <QWidget>

namespace {

class LabelWidget : public QWidget {
public:
    LabelWidget(TLabel* owner, QWidget* parent) : QWidget(parent), m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Classic::ToQColor(m_owner->Color()));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   QString::fromStdString(m_owner->Caption()));
    }

private:
    TLabel* m_owner;
};

} // namespace

TLabel::TLabel(TWinControl* parent)
    : TControl(parent, new LabelWidget(this, parent->Widget()), Kind::Graphic)
{
}

void TLabel::CaptionChanged()
{
    SizeToText(0);
}
