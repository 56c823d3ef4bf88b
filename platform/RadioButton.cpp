#include "RadioButton.h"

#include <QRadioButton>
#include <QStyle>

namespace {

// An option button takes a click anywhere in its rectangle, as the old one
// did, not only on its circle and its text.
class WholeRectRadio : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

QRadioButton* RadioOf(const TRadioButton* button)
{
    return static_cast<QRadioButton*>(button->Widget());
}

} // namespace

TRadioButton::TRadioButton(TWinControl* parent)
    : TControl(parent, new WholeRectRadio(parent->Widget()), Kind::Windowed)
{
    RadioOf(this)->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(RadioOf(this), &QRadioButton::clicked, [this] { Click(); });
}

bool TRadioButton::Checked() const
{
    return RadioOf(this)->isChecked();
}

void TRadioButton::SetChecked(bool checked)
{
    // Qt will not uncheck the checked button of a group; the old library
    // would, leaving the group with none checked.
    QRadioButton* radio = RadioOf(this);
    radio->setAutoExclusive(checked);
    radio->setChecked(checked);
    radio->setAutoExclusive(true);
}

int TRadioButton::TextRoom() const
{
    const QStyle* style = Widget()->style();
    return Width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth)
        - style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
}

void TRadioButton::CaptionChanged()
{
    RadioOf(this)->setText(QString::fromStdString(Caption()));
}
