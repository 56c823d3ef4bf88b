// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The screen reader's keys kept from the game even when the screen reader
// answers late.

#include "ScreenReaderKeys.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace ScreenReaderKeys {

namespace {

// Qt's bridge swallows each key from the display and, once the screen reader
// has answered, posts a copy of it to the window if the screen reader leaves
// it to the game, or at once if it gave up waiting. So a key handed on is
// never one from the display. The player's own keys, handed on late, still
// count (on a busy machine the screen reader is often late); the keypad's do
// not, however they came.
class KeyGuard : public QObject {
public:
    KeyGuard() : QObject(QCoreApplication::instance()) { QCoreApplication::instance()->installEventFilter(this); }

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

} // namespace ScreenReaderKeys
