#include "StaticText.h"

#include "Classic.h"

#include <QPainter>
#include <QWidget>

namespace {

class StaticTextWidget : public QWidget {
public:
    StaticTextWidget(TStaticText* owner, QWidget* parent) : QWidget(parent), m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QRect text = rect();
        p.fillRect(text, Classic::ToQColor(m_owner->Color()));
        if (m_owner->BorderStyle() == sbsSunken) {
            Classic::PaintBevel(p, text, Classic::Edge::Lowered);
            text.adjust(1, 1, -1, -1);
        }
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   QString::fromStdString(m_owner->Caption()));
    }

private:
    TStaticText* m_owner;
};

} // namespace

TStaticText::TStaticText(TWinControl* parent)
    : TControl(parent, new StaticTextWidget(this, parent->Widget()), Kind::Windowed)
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
