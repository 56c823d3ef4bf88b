// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The window's parts outside its client area as the old desktop answered for
// them: the system menu and its commands, the hit test of the frame, and
// whether all that lets the window be sized.

#include "Form.h"
#include "SystemMenu.h"

#include <QAction>
#include <QWidget>
#include <QWindow>

TSystemMenu::TSystemMenu()
{
    const std::pair<UINT, const char*> items[] = {
        {SC_RESTORE, "&Restore"}, {SC_MOVE, "&Move"}, {SC_SIZE, "&Size"},
        {SC_MINIMIZE, "Mi&nimize"}, {SC_MAXIMIZE, "Ma&ximize"}, {SC_CLOSE, "&Close\tAlt+F4"},
    };
    for (const auto& [id, text] : items) {
        if (id == SC_CLOSE)
            menu.addSeparator();
        commands[id] = menu.addAction(QString::fromLatin1(text));
    }
}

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

namespace {

// The window's outer rectangle on the screen as the old desktop had it: the
// client area with a sizeable frame and a title bar round it.
QRect OuterRect(const QWidget* client)
{
    const QPoint origin = client->mapToGlobal(QPoint(0, 0));
    return QRect(origin, client->size())
        .adjusted(-TForm::FrameWidth, -TForm::CaptionHeight - TForm::FrameWidth, TForm::FrameWidth, TForm::FrameWidth);
}

} // namespace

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
