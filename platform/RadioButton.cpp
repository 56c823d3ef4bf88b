#include "RadioButton.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>

namespace {

// A class of its own, so that the platform says how it is read and acted on.
// An option button takes a click anywhere in its rectangle, as the old one
// did, not only on its circle and its text.
class RadioWidget : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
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
    : TControl(parent, new RadioWidget(parent->Widget()), Kind::Windowed)
{
    static const bool readable = (QAccessible::installFactory(RadioWidgetAccessible), true);
    (void)readable;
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

#include "RadioButton.moc"
