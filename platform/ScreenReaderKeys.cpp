#include "ScreenReaderKeys.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace ScreenReaderKeys {

namespace {

// Qt's bridge swallows each key from the display and, once the screen reader
// has answered, posts a copy of it to the window if the screen reader leaves
// it to the game. So a key handed on is never one from the display, and what
// the bridge posts after giving up is posted after the word that it gave up.
class KeyGuard : public QObject {
public:
    KeyGuard() : QObject(QCoreApplication::instance()) { QCoreApplication::instance()->installEventFilter(this); }

    // Called in the order of the posted events: the keys posted before the
    // bridge gave up are handled by now, and those it posts as it gives up
    // are still waiting. They go unhandled.
    static void DropHandedOnKeys()
    {
        QCoreApplication::removePostedEvents(nullptr, QEvent::KeyPress);
        QCoreApplication::removePostedEvents(nullptr, QEvent::KeyRelease);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        if (event->spontaneous() || !QAccessible::isActive())
            return false;
        return (static_cast<QKeyEvent*>(event)->modifiers() & Qt::KeypadModifier) != 0;
    }
};

QPointer<KeyGuard> Instance;

} // namespace

void Guard()
{
    if (!Instance)
        Instance = new KeyGuard;
}

void BridgeGaveUp()
{
    if (Instance)
        QMetaObject::invokeMethod(Instance.data(), [] { KeyGuard::DropHandedOnKeys(); }, Qt::QueuedConnection);
}

} // namespace ScreenReaderKeys
