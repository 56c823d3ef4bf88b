// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// A Qt widget (a plain widget, or a label that screen readers read as text)
// whose paint event is the owning control's: Qt gives the behaviour, the
// control draws the whole look. Internal to the platform layer.

#include <QAccessible>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <functional>

template <class Base>
class Painted : public Base {
public:
    using Paint = std::function<void(QPainter& painter, const QWidget& widget)>;

    Painted(QWidget* parent, Paint paint) : Base(parent), m_paint(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_paint(painter, *this);
    }

private:
    Paint m_paint;
};

// A painted text: the widget is Qt's label, which screen readers read as text.
class TextWidget : public Painted<QLabel> {
public:
    using Painted::Painted;

    // A text that cannot be seen changes without a word to screen readers:
    // one that heard of it now would take it for hidden for good, since they
    // hear when a text shows again but not when it becomes visible. Asked,
    // it reads its new text all the same.
    void SetText(const QString& text)
    {
        if (isVisible())
            return setText(text);
        const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
        setText(text);
        QAccessible::installUpdateHandler(previous);
    }
};

// A plain painted widget tells screen readers what it is: a window, a group of
// controls, or (the default) a piece of decoration with nothing to read.
class PaintedWidget : public Painted<QWidget> {
public:
    PaintedWidget(QWidget* parent, Paint paint, QAccessible::Role role = QAccessible::Client)
        : Painted(parent, std::move(paint)), m_role(role)
    {
    }
    QAccessible::Role AccessibleRole() const { return m_role; }

private:
    QAccessible::Role m_role;
};
