#include "Button.h"

#include <QPushButton>

namespace {

class ButtonWidget : public QPushButton {
public:
    using QPushButton::QPushButton;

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
    }
};

} // namespace

TButton::TButton(TWinControl* parent)
    : TControl(parent, new ButtonWidget(parent->Widget()), Kind::Windowed)
{
    auto* button = static_cast<QPushButton*>(Widget());
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(button, &QPushButton::clicked, [this] { Click(); });
}

void TButton::CaptionChanged()
{
    static_cast<QPushButton*>(Widget())->setText(QString::fromStdString(Caption()));
}
