// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The picture button: a picture on a raised face that looks pressed while held.

#include "SpeedButton.h"

#include "Classic.h"
#include "Fatal.h"
#include "Resources.h"
#include "WinControl.h"

#include <QAbstractButton>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

class SpeedButtonWidget : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

    QImage glyph;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const auto face = isDown() ? Classic::Face::Down : Classic::Face::Up;
        Classic::PaintButtonFace(p, rect(), face);
        Classic::PaintGlyph(p, rect(), glyph, face);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = rect().adjusted(3, 3, -3, -3);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
        }
    }

    // Space presses the picture like any button; Enter does too.
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier)
            return click();
        QAbstractButton::keyPressEvent(event);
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
    // The old picture buttons never took the focus, which left a player
    // without a mouse unable to open the track; here Tab reaches them.
    SetReachable();
}

void TSpeedButton::LoadGlyph(const String& name)
{
    ButtonOf(this)->glyph = Resources::Glyph(name);
    // The pictures are built into the program: one that is missing is a
    // broken build, in every kind of build, and the game does not go on
    // with a blank button.
    if (ButtonOf(this)->glyph.isNull())
        Fatal::EndWith(QStringLiteral("the picture \"%1\" is not built into the program; the build is broken")
                           .arg(QString::fromStdString(name)));
    Widget()->update();
}

int TSpeedButton::GlyphWidth() const { return ButtonOf(this)->glyph.width(); }
int TSpeedButton::GlyphHeight() const { return ButtonOf(this)->glyph.height(); }
