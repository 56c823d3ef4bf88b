#include "SpeedButton.h"

#include "Classic.h"
#include "Resources.h"

#include <QAbstractButton>
#include <QImage>
#include <QPainter>

namespace {

class SpeedButtonWidget : public QAbstractButton {
public:
    explicit SpeedButtonWidget(QWidget* parent) : QAbstractButton(parent)
    {
        setFocusPolicy(Qt::NoFocus);
    }

    QImage glyph;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const auto face = isDown() ? Classic::Face::Down : Classic::Face::Up;
        Classic::PaintButtonFace(p, rect(), face);
        Classic::PaintGlyph(p, rect(), glyph, face);
    }
};

SpeedButtonWidget* ButtonOf(const TSpeedButton* button)
{
    return static_cast<SpeedButtonWidget*>(button->Widget());
}

} // namespace

TSpeedButton::TSpeedButton(TWinControl* parent)
    : TControl(parent, new SpeedButtonWidget(parent->Widget()), Kind::Graphic)
{
    QObject::connect(ButtonOf(this), &QAbstractButton::clicked, [this] { Click(); });
}

bool TSpeedButton::LoadGlyph(const String& name)
{
    const QImage picture = Resources::Picture(name);
    ButtonOf(this)->glyph = Classic::TransparentGlyph(picture);
    Widget()->update();
    return !picture.isNull();
}

int TSpeedButton::GlyphWidth() const { return ButtonOf(this)->glyph.width(); }
int TSpeedButton::GlyphHeight() const { return ButtonOf(this)->glyph.height(); }
