// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The one command that runs, and everything that waits for its end: the
// player's clicks and keys, a screen reader's presses and toggles, a close
// that the window manager asks for.

#include "CommandQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace CommandQueue {

namespace {

// A piece of held work and the window it counts against.
struct Held {
    const QObject* window;
    std::function<void()> work;
};

bool CommandRuns = false;
// A held piece of work is being handed on now.
bool Replaying = false;
std::deque<Held> Waiting;
std::map<const QObject*, int> HeldCount;

// Input that comes now waits: a command runs, or what was held before it
// has not had its turn yet.
bool Busy()
{
    return CommandRuns || (!Waiting.empty() && !Replaying);
}

const QObject* WindowOf(const QObject* object)
{
    if (const auto* widget = qobject_cast<const QWidget*>(object))
        return widget->window();
    return object;
}

void AskForTurn();

// Sets a flag for as long as it lives; however the scope ends, the flag is
// cleared and what waits gets its turn.
class Flag {
public:
    explicit Flag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~Flag()
    {
        m_flag = false;
        AskForTurn();
    }
    Flag(const Flag&) = delete;
    Flag& operator=(const Flag&) = delete;

private:
    bool& m_flag;
};

void RunNext();

// Hands the held work on from the event loop, one piece at a time: each
// piece runs only after the one before has ended and what it left to do
// (moving the focus, repainting) has been done, and never inside another.
class Pump : public QObject {
public:
    using QObject::QObject;

    // Asks the event loop for the next turn, once. Posted after the repaints
    // that the last piece asked for, which have the same low priority.
    void Ask()
    {
        if (m_asked)
            return;
        m_asked = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        m_asked = false;
        RunNext();
        return true;
    }

private:
    bool m_asked = false;
};

void AskForTurn()
{
    if (CommandRuns || Waiting.empty() || !QCoreApplication::instance())
        return;
    static QPointer<Pump> pump;
    if (!pump)
        pump = new Pump(QCoreApplication::instance());
    pump->Ask();
}

// While a command runs or a piece is handed on, its end asks for the next
// turn.
void RunNext()
{
    if (CommandRuns || Replaying || Waiting.empty())
        return;
    Held next = std::move(Waiting.front());
    Waiting.pop_front();
    if (const auto it = HeldCount.find(next.window); it != HeldCount.end() && --it->second <= 0)
        HeldCount.erase(it);
    const Flag replaying(Replaying);
    next.work();
}

// Holds work for its turn, unless the window holds as much as it may already;
// what ends a held press may go beyond that.
bool Hold(const QObject* window, std::function<void()> work, bool beyondLimit = false)
{
    int& count = HeldCount[window];
    if (count >= MaxHeld && !beyondLimit)
        return false;
    ++count;
    Waiting.push_back({window, std::move(work)});
    AskForTurn();
    return true;
}

// The player's clicks and keys that reach a window while it is busy: each is
// copied, held and handed on to the window in its turn, before Qt would move
// the focus to a clicked control. A screen reader has seen each key by then:
// Qt's bridge to it filters the whole application's keys, which comes before
// a window's own filter, and gives back only the keys the screen reader
// leaves to the game. So the screen reader's own keys work while the deer
// run and never reach the game, and what is handed on is not shown to it
// again (the bridge looks only at keys that come from the display).
class InputHold : public QObject {
public:
    InputHold(QWindow* handle, const QWidget* window) : QObject(handle), m_window(window)
    {
        handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!IsInput(event->type()) || !Busy())
            return false;
        // A flood beyond the limit is dropped, but a key or button whose
        // press was held is let up again.
        const int pressed = Pressed(event);
        const int released = Released(event);
        const auto open = std::find(m_down.begin(), m_down.end(), released);
        const bool letsUp = released != 0 && open != m_down.end();
        if (letsUp)
            m_down.erase(open);
        const bool held = Hold(
            m_window,
            [target = QPointer<QObject>(watched), make = Recipe(event)] {
                if (!target)
                    return;
                const std::unique_ptr<QEvent> again = make();
                QCoreApplication::sendEvent(target, again.get());
            },
            letsUp);
        if (held && pressed != 0 && std::find(m_down.begin(), m_down.end(), pressed) == m_down.end())
            m_down.push_back(pressed);
        return true;
    }

private:
    // The pointer's coming and going is held with its clicks, so that they
    // reach the controls in their order. Qt's question before a key whether a
    // control wants it rather than a shortcut (the game has no shortcuts) is
    // asked again when the key is handed on; the window manager's own events
    // (activation, moving, closing) are not the player's clicks and pass.
    static bool IsInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
        }
    }

    // How to make the event again when its turn comes. A pointer event is
    // made anew from its values then: Qt's pointer events share their point
    // with the pointer's, which Qt moves on as later events come, so a held
    // copy would land where the pointer went after it.
    static std::function<std::unique_ptr<QEvent>()> Recipe(const QEvent* event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            const auto* m = static_cast<const QMouseEvent*>(event);
            return [type = m->type(), local = m->position(), scene = m->scenePosition(), global = m->globalPosition(),
                    button = m->button(), buttons = m->buttons(), modifiers = m->modifiers(),
                    device = m->pointingDevice(), time = m->timestamp()] {
                auto made = std::make_unique<QMouseEvent>(type, local, scene, global, button, buttons, modifiers, device);
                made->setTimestamp(time);
                return std::unique_ptr<QEvent>(std::move(made));
            };
        }
        case QEvent::Enter: {
            const auto* e = static_cast<const QEnterEvent*>(event);
            return [local = e->position(), scene = e->scenePosition(), global = e->globalPosition(),
                    device = e->pointingDevice()] {
                return std::unique_ptr<QEvent>(std::make_unique<QEnterEvent>(local, scene, global, device));
            };
        }
        case QEvent::Wheel: {
            const auto* w = static_cast<const QWheelEvent*>(event);
            return [local = w->position(), global = w->globalPosition(), pixels = w->pixelDelta(),
                    angle = w->angleDelta(), buttons = w->buttons(), modifiers = w->modifiers(), phase = w->phase(),
                    inverted = w->inverted(), source = w->source(), device = w->pointingDevice(),
                    time = w->timestamp()] {
                auto made = std::make_unique<QWheelEvent>(local, global, pixels, angle, buttons, modifiers, phase,
                                                          inverted, source, device);
                made->setTimestamp(time);
                return std::unique_ptr<QEvent>(std::move(made));
            };
        }
        default:
            return [copy = std::shared_ptr<QEvent>(event->clone())] { return std::unique_ptr<QEvent>(copy->clone()); };
        }
    }

    // A key by its code, a mouse button by its negative; 0 for anything else.
    static int Pressed(const QEvent* event)
    {
        if (event->type() == QEvent::KeyPress)
            return static_cast<const QKeyEvent*>(event)->key();
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            return -int(static_cast<const QMouseEvent*>(event)->button());
        return 0;
    }
    static int Released(const QEvent* event)
    {
        if (event->type() == QEvent::KeyRelease)
            return static_cast<const QKeyEvent*>(event)->key();
        if (event->type() == QEvent::MouseButtonRelease)
            return -int(static_cast<const QMouseEvent*>(event)->button());
        return 0;
    }

    const QObject* m_window;
    std::vector<int> m_down; // the keys and buttons whose press is held
};

} // namespace

bool Running()
{
    return CommandRuns;
}

bool Idle()
{
    return !CommandRuns && Waiting.empty();
}

void Run(QObject* window, std::function<void()> command)
{
    if (CommandRuns) {
        Hold(WindowOf(window), [window = QPointer<QObject>(window), command = std::move(command)] {
            if (window)
                Run(window, command);
        });
        return;
    }
    const Flag running(CommandRuns);
    command();
}

void AfterCommand(QObject* window, std::function<void()> work)
{
    if (Busy())
        Hold(WindowOf(window), std::move(work));
    else
        work();
}

void HoldInput(QWidget* window)
{
    new InputHold(window->windowHandle(), window);
}

void Queue(QObject* window, std::function<void()> work)
{
    Hold(WindowOf(window), std::move(work));
}

} // namespace CommandQueue
