// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// A push button, with the default button's black frame.

#include "Button.h"

#include "WinControl.h"

#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <functional>

namespace {

class ButtonWidget : public QPushButton {
public:
    using QPushButton::QPushButton;
    std::function<void()> exited;

protected:
    // The old desktop made the focused button the default one: it wears the
    // dark frame and Enter presses it.
    void focusInEvent(QFocusEvent* event) override
    {
        setDefault(true);
        QPushButton::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        setDefault(false);
        QPushButton::focusOutEvent(event);
        if (exited)
            exited();
    }

    // The default button's heavy frame is a black line around the whole
    // button, with the usual face inside it.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        if (isDefault()) {
            painter.setPen(Qt::black);
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
            option.rect.adjust(1, 1, -1, -1);
            option.features &= ~QStyleOptionButton::DefaultButton;
        }
        painter.drawControl(QStyle::CE_PushButton, option);
    }
};

} // namespace

TButton::TButton(TWinControl* parent)
    : TControl(parent, new ButtonWidget(parent->Widget()), Kind::Windowed)
{
    auto* button = static_cast<ButtonWidget*>(Widget());
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    button->exited = [this] {
        if (OnExit)
            OnExit(this);
    };
}

int TButton::TextRoom() const
{
    const QStyle* style = Widget()->style();
    return Width() - style->pixelMetric(QStyle::PM_ButtonMargin) - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
}

void TButton::CaptionChanged()
{
    static_cast<QPushButton*>(Widget())->setText(QString::fromStdString(Caption()));
}
