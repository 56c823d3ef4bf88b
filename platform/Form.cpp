// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#include "Form.h"

#include "Classic.h"
#include "FrameExtents.h"
#include "PaintedWidget.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <map>
#include <memory>

// The window's system menu: its commands by number, greyed or not.
struct TSystemMenu {
    QMenu menu;
    std::map<UINT, QAction*> commands;
};

int EnableMenuItem(HMENU menu, UINT idEnableItem, UINT uEnable)
{
    const int previous = GetMenuState(menu, idEnableItem, MF_BYCOMMAND);
    if (previous >= 0)
        menu->commands.at(idEnableItem)->setEnabled((uEnable & (MF_GRAYED | MF_DISABLED)) == 0);
    return previous;
}

int GetMenuState(HMENU menu, UINT idItem, UINT)
{
    const auto it = menu->commands.find(idItem);
    if (it == menu->commands.end())
        return -1;
    return it->second->isEnabled() ? int(MF_ENABLED) : int(MF_GRAYED);
}

class FormWidget : public PaintedWidget {
public:
    explicit FormWidget(TForm* owner)
        : PaintedWidget(nullptr, [owner](QPainter& p, const QWidget& w) {
              p.fillRect(w.rect(), Classic::ToQColor(owner->Color()));
          }, QAccessible::Window)
        , m_owner(owner)
    {
        setAttribute(Qt::WA_QuitOnClose);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            m_owner->RaiseActivate();
        return QWidget::event(event);
    }

    // A window of fixed size is never maximized or made full-screen, whoever
    // asks: the window manager may still offer it.
    void changeEvent(QEvent* event) override
    {
        constexpr Qt::WindowStates growing = Qt::WindowMaximized | Qt::WindowFullScreen;
        if (event->type() == QEvent::WindowStateChange && !m_owner->m_sizeable && (windowState() & growing))
            setWindowState(windowState() & ~growing);
        QWidget::changeEvent(event);
    }

    // The window manager frames the window after it is shown, and the
    // window moves into its frame: now its real frame is known.
    void moveEvent(QMoveEvent* event) override
    {
        QWidget::moveEvent(event);
        m_owner->PlaceInFrame();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::AltModifier)
            return m_owner->ShowSystemMenu();
        QWidget::keyPressEvent(event);
    }

    // The window manager may ask the window to close while a race runs or a
    // message is open. The window then closes when that command has ended:
    // a command never loses its window halfway.
    void closeEvent(QCloseEvent* event) override
    {
        if (TControl::CommandRunning()) {
            event->ignore();
            TControl::AfterCommand([this] { close(); });
            return;
        }
        QWidget::closeEvent(event);
    }

private:
    TForm* m_owner;
};

namespace {

// Where no window manager gives the window the focus, the first click or key
// that reaches it activates it, before the click or key itself is handled.
// Its work done, or the window activated the usual way, the guard goes and
// no longer sees every event.
class FirstInputGuard : public QObject {
public:
    FirstInputGuard(QWidget* window, std::function<void()> activate)
        : QObject(window), m_window(window), m_activate(std::move(activate))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == m_window)
                Finish();
            break;
        case QEvent::WindowActivate:
            if (watched == m_window)
                Finish();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Finish()
    {
        m_activate();
        qApp->removeEventFilter(this);
        deleteLater();
    }

    QWidget* m_window;
    std::function<void()> m_activate;
};

// While a command runs (the deer run, a message is open), the player's clicks
// and keys wait, and when it has ended they are handled in the order they
// came, after whatever else waited for its end: no command starts inside
// another, the chosen deer and the focus stay as they were while the deer
// run, and a click or key made meanwhile does what it would have done after.
// They are held back as they reach the window, before Qt hands the focus to a
// clicked control. A screen reader has seen each key by then: Qt's bridge to
// it filters the whole application's keys, which comes before a window's own
// filter, and gives back only the keys the screen reader leaves to the game.
// So the screen reader's own keys work while the deer run and never reach
// the game, and what is handed on after the race is not shown to it again
// (the bridge looks only at keys that come from the display).
class InputHold : public QObject {
public:
    explicit InputHold(QWindow* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!TControl::CommandRunning() || !IsInput(event->type()))
            return false;
        const std::shared_ptr<QEvent> copy(event->clone());
        TControl::AfterCommand([window = QPointer<QObject>(watched), copy] {
            if (window)
                QCoreApplication::sendEvent(window, copy.get());
        });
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
};

// Where the top-left corner of a window's frame of the given outer size goes:
// the frame centred on the screen, but kept within the area that panels leave
// free, its top-left corner first, so that a window larger than that area
// still shows its title bar and can be moved.
QPoint CentredFrame(QSize outer)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect whole = screen->geometry();
    const QRect room = screen->availableGeometry();
    const QPoint centred = whole.topLeft()
        + QPoint((whole.width() - outer.width()) / 2, (whole.height() - outer.height()) / 2);
    return {std::max(room.left(), std::min(centred.x(), room.right() + 1 - outer.width())),
            std::max(room.top(), std::min(centred.y(), room.bottom() + 1 - outer.height()))};
}

QRect OuterRect(const QWidget* client)
{
    const QPoint origin = client->mapToGlobal(QPoint(0, 0));
    return QRect(origin, client->size())
        .adjusted(-TForm::FrameWidth, -TForm::CaptionHeight - TForm::FrameWidth, TForm::FrameWidth, TForm::FrameWidth);
}

} // namespace

TForm::TForm()
    : TWinControl(nullptr, new FormWidget(this))
    , m_systemMenu(new TSystemMenu)
{
    SetColor(clBtnFace);
    SetFont(TFont{});
    const std::pair<UINT, const char*> commands[] = {
        {SC_RESTORE, "&Restore"}, {SC_MOVE, "&Move"}, {SC_SIZE, "&Size"},
        {SC_MINIMIZE, "Mi&nimize"}, {SC_MAXIMIZE, "Ma&ximize"}, {SC_CLOSE, "&Close\tAlt+F4"},
    };
    for (const auto& [id, text] : commands) {
        if (id == SC_CLOSE)
            m_systemMenu->menu.addSeparator();
        m_systemMenu->commands[id] = m_systemMenu->menu.addAction(QString::fromLatin1(text));
    }
}

TForm::~TForm()
{
    delete m_systemMenu;
}

int TForm::Width() const { return ClientWidth() + NonClientWidth; }
int TForm::Height() const { return ClientHeight() + NonClientHeight; }
int TForm::ClientWidth() const { return Widget()->width(); }
int TForm::ClientHeight() const { return Widget()->height(); }

void TForm::SetBounds(int left, int top, int width, int height)
{
    m_designLeft = left;
    m_designTop = top;
    Widget()->resize(width - NonClientWidth, height - NonClientHeight);
}

void TForm::CaptionChanged()
{
    Widget()->setWindowTitle(QString::fromStdString(Caption()));
}

void TForm::Show()
{
    QWidget* window = Widget();
    std::vector<QWidget*> chain;
    const bool first = !m_setUp;
    if (first) {
        m_setUp = true;
        chain = BuildTabChain();
        new FirstInputGuard(window, [this] { RaiseActivate(); });

        const TMinMaxInfo info = SendGetMinMaxInfo();
        window->setMinimumSize(info.ptMinTrackSize.x - NonClientWidth, info.ptMinTrackSize.y - NonClientHeight);
        window->setMaximumSize(info.ptMaxTrackSize.x - NonClientWidth, info.ptMaxTrackSize.y - NonClientHeight);
        Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
        m_sizeable = IsSizeable(info);
        if (m_sizeable)
            flags |= Qt::WindowMaximizeButtonHint;
        window->setWindowFlags(flags);

        // The window manager is asked beforehand what frame it will give the
        // window, so that the window shows where it stays. One that cannot
        // say leaves the frame taken to be the old desktop's; PlaceInFrame
        // corrects the place once the real frame is known.
        m_placing = false;
        if (m_position == poScreenCenter) {
            const QMargins frame = FrameToCome(window);
            const QMargins known =
                frame.isNull() ? QMargins(FrameWidth, CaptionHeight + FrameWidth, FrameWidth, FrameWidth) : frame;
            QPoint at = CentredFrame(window->size().grownBy(known));
            // A window not made yet is placed by its frame's corner; a made
            // one (asking made it) by its inside, the frame going round it.
            if (window->testAttribute(Qt::WA_WState_Created))
                at += QPoint(known.left(), known.top());
            window->move(at);
            m_placing = frame.isNull();
        } else {
            window->move(m_designLeft, m_designTop);
        }
    }
    // The first control in tab order that can take the focus has it when the
    // window first shows.
    if (!window->focusWidget()) {
        for (QWidget* w : chain) {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled()) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    ShowMeasuring(window);
    if (first)
        new InputHold(window->windowHandle());
    window->activateWindow();
}

void TForm::Close()
{
    Widget()->close();
}

void TForm::PlaceInFrame()
{
    if (!m_placing)
        return;
    QWidget* window = Widget();
    const QWindow* handle = window->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    if (frame.isNull())
        return;
    m_placing = false;
    const QPoint at = CentredFrame(window->size().grownBy(frame));
    if (window->frameGeometry().topLeft() != at)
        window->move(at);
}

bool TForm::IsSizeable(const TMinMaxInfo& info)
{
    // The window can be sized if its tracking limits let it, if any point of
    // its border answers as a sizing border, or if its system menu offers Size.
    if (!(info.ptMinTrackSize == info.ptMaxTrackSize))
        return true;
    const QRect outer = OuterRect(Widget());
    const QPoint border[] = {
        outer.topLeft(), {outer.center().x(), outer.top()}, outer.topRight(),
        {outer.left(), outer.center().y()}, {outer.right(), outer.center().y()},
        outer.bottomLeft(), {outer.center().x(), outer.bottom()}, outer.bottomRight(),
    };
    for (const QPoint& point : border) {
        const long answer = SendNCHitTest(point.x(), point.y());
        if (answer >= HTLEFT && answer <= HTBOTTOMRIGHT)
            return true;
    }
    return GetMenuState(SendInitSystemMenu(), SC_SIZE, MF_BYCOMMAND) == int(MF_ENABLED);
}

TMinMaxInfo TForm::SendGetMinMaxInfo()
{
    // The usual limits of a sizeable window: down to a title bar with its
    // buttons, up to the screen with a frame's breadth and a little to spare
    // beyond each edge.
    constexpr TPoint SmallestTrack{112, 27};
    constexpr int BeyondScreen = 12;
    TMinMaxInfo info;
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QSize screen = primary ? primary->geometry().size() : QSize(Width(), Height());
    info.ptMinTrackSize = SmallestTrack;
    info.ptMaxTrackSize = {screen.width() + BeyondScreen, screen.height() + BeyondScreen};
    TWMGetMinMaxInfo message;
    message.MinMaxInfo = &info;
    WMGetMinMaxInfo(message);
    return info;
}

long TForm::SendNCHitTest(int screenX, int screenY)
{
    TWMNCHitTest message;
    message.XPos = screenX;
    message.YPos = screenY;
    WMNCHitTest(message);
    return message.Result;
}

HMENU TForm::SendInitSystemMenu()
{
    const bool minimized = Widget()->isMinimized();
    const bool maximized = Widget()->isMaximized();
    const bool normal = !minimized && !maximized;
    m_systemMenu->commands[SC_RESTORE]->setEnabled(!normal);
    m_systemMenu->commands[SC_MOVE]->setEnabled(!maximized);
    m_systemMenu->commands[SC_SIZE]->setEnabled(normal);
    m_systemMenu->commands[SC_MINIMIZE]->setEnabled(!minimized);
    m_systemMenu->commands[SC_MAXIMIZE]->setEnabled(!maximized);
    m_systemMenu->commands[SC_CLOSE]->setEnabled(true);
    TWMInitMenuPopup message;
    message.MenuPopup = m_systemMenu;
    message.SystemMenu = true;
    WMInitMenuPopup(message);
    return m_systemMenu;
}

void TForm::WMGetMinMaxInfo(TWMGetMinMaxInfo&) {}

void TForm::WMNCHitTest(TWMNCHitTest& message)
{
    const QRect outer = OuterRect(Widget());
    const QPoint p(message.XPos, message.YPos);
    if (!outer.contains(p)) {
        message.Result = HTNOWHERE;
        return;
    }
    // Corners reach a title bar's height along each edge, as on the old desktop.
    const int corner = CaptionHeight;
    const bool left = p.x() < outer.left() + FrameWidth;
    const bool right = p.x() > outer.right() - FrameWidth;
    const bool top = p.y() < outer.top() + FrameWidth;
    const bool bottom = p.y() > outer.bottom() - FrameWidth;
    const bool nearLeft = p.x() < outer.left() + corner;
    const bool nearRight = p.x() > outer.right() - corner;
    const bool nearTop = p.y() < outer.top() + corner;
    const bool nearBottom = p.y() > outer.bottom() - corner;
    if ((top && nearLeft) || (left && nearTop))
        message.Result = HTTOPLEFT;
    else if ((top && nearRight) || (right && nearTop))
        message.Result = HTTOPRIGHT;
    else if ((bottom && nearLeft) || (left && nearBottom))
        message.Result = HTBOTTOMLEFT;
    else if ((bottom && nearRight) || (right && nearBottom))
        message.Result = HTBOTTOMRIGHT;
    else if (left)
        message.Result = HTLEFT;
    else if (right)
        message.Result = HTRIGHT;
    else if (top)
        message.Result = HTTOP;
    else if (bottom)
        message.Result = HTBOTTOM;
    else if (p.y() < outer.top() + CaptionHeight + FrameWidth)
        message.Result = HTCAPTION;
    else
        message.Result = HTCLIENT;
}

void TForm::WMInitMenuPopup(TWMInitMenuPopup&) {}

void TForm::RaiseActivate()
{
    if (m_activated)
        return;
    m_activated = true;
    if (OnActivate)
        OnActivate(this);
}

void TForm::ShowSystemMenu()
{
    SendInitSystemMenu();
    QWidget* window = Widget();
    const QAction* chosen = m_systemMenu->menu.exec(window->mapToGlobal(QPoint(0, 0)));
    if (!chosen)
        return;
    const auto& commands = m_systemMenu->commands;
    if (chosen == commands.at(SC_MOVE))
        window->windowHandle()->startSystemMove();
    else if (chosen == commands.at(SC_SIZE))
        window->windowHandle()->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
    else if (chosen == commands.at(SC_MINIMIZE))
        window->showMinimized();
    else if (chosen == commands.at(SC_MAXIMIZE))
        window->showMaximized();
    else if (chosen == commands.at(SC_RESTORE))
        window->showNormal();
    else if (chosen == commands.at(SC_CLOSE))
        window->close();
}
