// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#include "RadioButton.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// A class of its own, so that the platform says how it is read and acted on.
// An option button takes a click anywhere in its rectangle, as the old one
// did, not only on its circle and its text. The arrow keys go to the previous
// or the next option of the group (Qt's own go to the nearest one on the
// screen in that direction, and choose it only if the option left was chosen).
class RadioWidget : public QRadioButton {
    Q_OBJECT
public:
    RadioWidget(QWidget* parent, std::function<void(int)> step) : QRadioButton(parent), m_step(std::move(step)) {}

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            return m_step(-1);
        case Qt::Key_Down:
        case Qt::Key_Right:
            return m_step(1);
        default:
            return QRadioButton::keyPressEvent(event);
        }
    }

private:
    std::function<void(int)> m_step;
};

QRadioButton* RadioOf(const TRadioButton* button)
{
    return static_cast<QRadioButton*>(button->Widget());
}

// What a screen reader reads of an option button and does with it, as Qt's
// own does, but with one difference: a screen reader's toggle or press that
// comes while a command runs (a race, a message) waits for its end like a
// click, so that the chosen deer cannot change while the deer run.
class RadioAccessible : public QAccessibleWidget {
public:
    explicit RadioAccessible(QRadioButton* radio) : QAccessibleWidget(radio, QAccessible::RadioButton) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && Radio()->accessibleName().isEmpty())
            return Radio()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = Radio()->isChecked();
        s.pressed = Radio()->isDown();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (Radio()->isEnabled())
            names << toggleAction() << pressAction();
        return names << QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action != toggleAction() && action != pressAction())
            return QAccessibleWidget::doAction(action);
        QPointer<QRadioButton> radio = Radio();
        TControl::AfterCommand([radio, toggle = action == toggleAction()] {
            if (!radio || !radio->isEnabled())
                return;
            if (toggle)
                radio->toggle();
            else
                radio->animateClick();
        });
    }

private:
    QRadioButton* Radio() const { return static_cast<QRadioButton*>(widget()); }
};

QAccessibleInterface* RadioWidgetAccessible(const QString&, QObject* object)
{
    if (auto* radio = dynamic_cast<RadioWidget*>(object))
        return new RadioAccessible(radio);
    return nullptr;
}

} // namespace

TRadioButton::TRadioButton(TWinControl* parent)
    : TControl(parent, new RadioWidget(parent->Widget(), [this](int direction) { Step(direction); }), Kind::Windowed)
{
    static const bool readable = (QAccessible::installFactory(RadioWidgetAccessible), true);
    (void)readable;
    RadioOf(this)->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(RadioOf(this), &QRadioButton::clicked, [this] { Click(); });
}

// As on the old desktop, an arrow key chooses the option it reaches and gives
// it the focus: the options of a group follow each other in tab order, the
// first after the last, and an option that is disabled or hidden is passed
// by. The choice is a click of that option, so it waits for a running
// command's end like any other.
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
    QPointer<QRadioButton> radio = RadioOf(next);
    const Qt::FocusReason reason = direction < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason;
    TControl::AfterCommand([radio, reason] {
        if (!radio || !radio->isEnabled())
            return;
        radio->click();
        radio->setFocus(reason);
    });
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
