// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The game's sentences on their way to a screen reader: an announcement of
// the window's from Qt 6.8 on, before that the window's one notification
// widget.

#include "Control.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <QtGlobal>

// Screen readers speak a label's changed text only while it has the focus,
// but they speak an announcement as it comes. Where Qt offers announcements
// (6.8 and later) each sentence is one, and says how it may be spoken: a
// polite one waits for what is being said, an assertive one goes first. Older
// Qt has none; there each window has one notification, never painted and
// never in the way of a click, which shows anew with every sentence the game
// has to say, and the screen reader speaks them in the order they came, each
// after the word "notification". There an aside would hold up what comes
// after it, and is not said.

namespace {

TControl::TAnnouncementWatch Watch;

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

// From Qt 6.8 on, the bridge also tells a screen reader when a control's
// description changes, and the screen reader speaks the focused control's
// new description by itself (as "Марш" takes the result it then tells again
// when asked). A sentence that the focused control has just taken as its
// description is said so, at once, and announced as well it would be said
// twice, a few milliseconds apart.
void Say(QWidget* window, const QString& sentence, TControl::Urgency urgency)
{
    if (const QWidget* focus = QApplication::focusWidget();
        focus && focus->window() == window && focus->accessibleDescription() == sentence)
        return;
    QAccessibleAnnouncementEvent event(window, sentence);
    event.setPoliteness(urgency == TControl::Urgency::AtOnce ? QAccessible::AnnouncementPoliteness::Assertive
                                                             : QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
}

#else

// The notification has no name of its own and holds the sentence as a
// label: Orca speaks a notification's name and its labels, but shows only the
// labels on a braille display, and a label that says what the name says is
// left out there.
class Announcer : public QWidget {
public:
    explicit Announcer(QWidget* window) : QWidget(window), m_sentence(new QLabel(this))
    {
        setObjectName(QStringLiteral("Announcer"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 0, 0);
        m_sentence->setGeometry(0, 0, 0, 0);
        m_sentence->setTextFormat(Qt::PlainText);
        hide();
    }
    void Show(const QString& sentence)
    {
        hide();
        m_sentence->setText(sentence);
        show();
    }

private:
    QLabel* m_sentence;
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

void Say(QWidget* window, const QString& sentence, TControl::Urgency urgency)
{
    if (urgency == TControl::Urgency::Aside)
        return;
    AnnouncerOf(window)->Show(sentence);
}

#endif

} // namespace

void TControl::Announce(const String& sentence, Urgency urgency)
{
    if (Watch)
        Watch(sentence, urgency);
    Say(Widget()->window(), QString::fromStdString(sentence), urgency);
}

void TControl::SetAnnouncementWatch(TAnnouncementWatch watch)
{
    Watch = std::move(watch);
}
