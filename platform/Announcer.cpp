// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#include "Control.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

// Screen readers speak a label's changed text only while it has the focus,
// but they always speak a notification as it appears. So each window has one
// notification, never painted and never in the way of a click, which shows
// anew with every sentence the game has to say.

namespace {

class Announcer : public QWidget {
public:
    explicit Announcer(QWidget* window) : QWidget(window)
    {
        setObjectName(QStringLiteral("Announcer"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 0, 0);
        hide();
    }
};

QAccessibleInterface* AnnouncerAccessible(const QString&, QObject* object)
{
    if (auto* announcer = dynamic_cast<Announcer*>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    return nullptr;
}

Announcer* AnnouncerOf(QWidget* window)
{
    for (QObject* child : window->children()) {
        if (auto* announcer = dynamic_cast<Announcer*>(child))
            return announcer;
    }
    static const bool roleKnown = (QAccessible::installFactory(AnnouncerAccessible), true);
    (void)roleKnown;
    return new Announcer(window);
}

} // namespace

void TControl::Announce(const String& sentence)
{
    Announcer* announcer = AnnouncerOf(Widget()->window());
    announcer->hide();
    announcer->setAccessibleName(QString::fromStdString(sentence));
    announcer->show();
}
