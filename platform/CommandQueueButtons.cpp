// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The controls' buttons in the command queue: a click runs the control's
// command, and what a screen reader reads of a button and does with it, its
// press and toggle waiting their turn like a click.

#include "CommandQueue.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace CommandQueue {

namespace {

const char* const ClickableProperty = "_veltarin_clickable";

QString WithoutMnemonic(const QString& text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

// What a screen reader reads of a control's button and does with it, as Qt's
// own does, but its press and toggle wait their turn like a click: they come
// in the order they came, after the running command and what the player did
// before them, and never while the deer run. The screen reader's call returns
// at once. A button that does not show when the screen reader acts is not
// pressed; one hidden after that, while its turn comes, still is, as a
// click on it made then would have been.
class ClickableAccessible : public QAccessibleWidget {
public:
    explicit ClickableAccessible(QAbstractButton* button) : QAccessibleWidget(button, RoleOf(button))
    {
        if (button->isCheckable())
            addControllingSignal(QStringLiteral("toggled(bool)"));
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && Button()->accessibleName().isEmpty() && !Button()->text().isEmpty())
            return WithoutMnemonic(Button()->text());
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = Button()->isCheckable();
        s.checked = Button()->isChecked();
        s.pressed = Button()->isDown();
        if (const auto* push = qobject_cast<const QPushButton*>(Button()))
            s.defaultButton = push->isDefault();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (Button()->isEnabled() && Shows(Button())) {
            if (Button()->isCheckable())
                names << toggleAction();
            names << pressAction();
        }
        return names << QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action != toggleAction() && action != pressAction())
            return QAccessibleWidget::doAction(action);
        QAbstractButton* button = Button();
        if (!button->isEnabled() || !Shows(button))
            return;
        Queue(button, [button = QPointer<QAbstractButton>(button), toggle = action == toggleAction()] {
            if (!button || !button->isEnabled())
                return;
            if (toggle)
                button->toggle();
            else
                button->click();
        });
    }

private:
    // Shows in its window, or will when the window shows: not hidden, nor
    // covered by another control (a covered control is hidden).
    static bool Shows(const QAbstractButton* button) { return button->isVisibleTo(button->window()); }
    static QAccessible::Role RoleOf(const QAbstractButton* button)
    {
        if (qobject_cast<const QRadioButton*>(button))
            return QAccessible::RadioButton;
        if (qobject_cast<const QCheckBox*>(button))
            return QAccessible::CheckBox;
        return QAccessible::Button;
    }
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* ClickableFactory(const QString&, QObject* object)
{
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (button && button->property(ClickableProperty).toBool())
        return new ClickableAccessible(button);
    return nullptr;
}

} // namespace

void MakeClickable(QAbstractButton* button, std::function<void()> click)
{
    static const bool installed = (QAccessible::installFactory(ClickableFactory), true);
    (void)installed;
    button->setProperty(ClickableProperty, true);
    QObject::connect(button, &QAbstractButton::clicked, button, [click = std::move(click)] { click(); });
    // A screen reader that was already asking may have been given Qt's own
    // reading of the button: the next question gets this one.
    if (QAccessible::isActive()) {
        if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(button);
            known && !dynamic_cast<ClickableAccessible*>(known))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    }
}

} // namespace CommandQueue
