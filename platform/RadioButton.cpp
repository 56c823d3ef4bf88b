// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// An option button; those with the same parent form one group.

#include "RadioButton.h"

#include "WinControl.h"

#include <QKeyEvent>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// An option button takes a click anywhere in its rectangle, as the old one
// did, not only on its circle and its text. The arrow keys go to the previous
// or the next option of the group (Qt's own go to the nearest one on the
// screen in that direction, and choose it only if the option left was chosen).
// Held with Shift, Ctrl, Alt or the logo key they are left alone: another
// command's keys, not a step.
class RadioWidget : public QRadioButton {
    Q_OBJECT
public:
    RadioWidget(QWidget* parent, std::function<void(int)> step) : QRadioButton(parent), m_step(std::move(step)) {}

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

    void keyPressEvent(QKeyEvent* event) override
    {
        int direction = 0;
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            direction = -1;
            break;
        case Qt::Key_Down:
        case Qt::Key_Right:
            direction = 1;
            break;
        default:
            return QRadioButton::keyPressEvent(event);
        }
        if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return event->ignore();
        m_step(direction);
    }

private:
    std::function<void(int)> m_step;
};

QRadioButton* RadioOf(const TRadioButton* button)
{
    return static_cast<QRadioButton*>(button->Widget());
}

} // namespace

TRadioButton::TRadioButton(TWinControl* parent)
    : TControl(parent, new RadioWidget(parent->Widget(), [this](int direction) { Step(direction); }), Kind::Windowed)
{
    RadioOf(this)->setFocusPolicy(Qt::StrongFocus);
}

// As on the old desktop, an arrow key chooses the option it reaches and gives
// it the focus: the options of a group follow each other in tab order, the
// first after the last, and an option that is disabled or hidden is passed
// by. The choice is a click of that option.
void TRadioButton::Step(int direction)
{
    std::vector<TRadioButton*> group;
    for (TControl* control : Parent()->Controls()) {
        if (auto* option = dynamic_cast<TRadioButton*>(control))
            group.push_back(option);
    }
    std::stable_sort(group.begin(), group.end(),
                     [](const TRadioButton* a, const TRadioButton* b) { return a->TabOrder() < b->TabOrder(); });
    const auto count = std::ptrdiff_t(group.size());
    const std::ptrdiff_t here = std::find(group.begin(), group.end(), this) - group.begin();
    TRadioButton* next = this;
    for (std::ptrdiff_t step = 1; step < count; ++step) {
        TRadioButton* option = group[std::size_t(((here + direction * step) % count + count) % count)];
        if (option->Visible() && option->Enabled()) {
            next = option;
            break;
        }
    }
    QRadioButton* radio = RadioOf(next);
    radio->click();
    radio->setFocus(direction < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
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

#include "RadioButton.moc"
