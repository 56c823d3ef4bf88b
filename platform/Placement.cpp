// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// Where the window stands and what size it keeps: the size negotiation with
// the form's handlers, the first place (centred on the screen, its real
// frame included, however late the window manager tells the frame, and with
// no frame where there is none), the fixed size held against every resize,
// whoever asks, and the place kept when a grown state or a tile is refused.

#include "Form.h"
#include "DisplaySize.h"
#include "FrameExtents.h"
#include "Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

QPoint CentredFrame(const ScreenArea& screen, QSize outer)
{
    const QRect& whole = screen.whole;
    const QRect& room = screen.room;
    const QPoint centred = whole.topLeft()
        + QPoint((whole.width() - outer.width()) / 2, (whole.height() - outer.height()) / 2);
    return {std::max(room.left(), std::min(centred.x(), room.right() + 1 - outer.width())),
            std::max(room.top(), std::min(centred.y(), room.bottom() + 1 - outer.height()))};
}

QPoint CentredInside(const ScreenArea& screen, QSize inside, QMargins frame)
{
    return CentredFrame(screen, inside.grownBy(frame)) + QPoint(frame.left(), frame.top());
}

QMargins FrameToPlaceBy(const std::optional<QMargins>& told)
{
    // The frame of the old desktop, taken to be the window's until the window
    // system tells the real one.
    return told.value_or(
        QMargins(TForm::FrameWidth, TForm::CaptionHeight + TForm::FrameWidth, TForm::FrameWidth, TForm::FrameWidth));
}

std::optional<QSize> SizeToPutBack(const SizeFacts& facts)
{
    if (!facts.fixedSize || !facts.shown || facts.now == facts.held)
        return std::nullopt;
    return facts.held;
}

namespace {

// The primary screen, or an empty one where there is none.
ScreenArea PrimaryScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return {screen->geometry(), screen->availableGeometry()};
}

// How long a window manager that does not answer has to carry out a resize
// that puts the window back before the window is handed to it anew: as long
// as a tile may show there. One slower than that costs the window one
// needless hiding and showing, where it stood.
constexpr int MillisecondsToCarryOut = 50;

// How long after a refused growing state the window goes back to where it
// stood, each time it is moved away, and how often at most.
constexpr int MillisecondsToGoBack = 1000;
constexpr int MostRequestsToGoBack = 5;

} // namespace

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

void TForm::WMGetMinMaxInfo(TWMGetMinMaxInfo&) {}

void TForm::SetUpFrame()
{
    QWidget* window = Widget();
    const TMinMaxInfo info = SendGetMinMaxInfo();
    window->setMinimumSize(info.ptMinTrackSize.x - NonClientWidth, info.ptMinTrackSize.y - NonClientHeight);
    window->setMaximumSize(info.ptMaxTrackSize.x - NonClientWidth, info.ptMaxTrackSize.y - NonClientHeight);
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    m_sizeable = IsSizeable(info);
    if (m_sizeable)
        flags |= Qt::WindowMaximizeButtonHint;
    m_heldWidth = info.ptMinTrackSize.x - NonClientWidth;
    m_heldHeight = info.ptMinTrackSize.y - NonClientHeight;
    window->setWindowFlags(flags);
}

void TForm::Place()
{
    QWidget* window = Widget();
    if (m_position != poScreenCenter) {
        window->move(m_designLeft, m_designTop);
        return;
    }
    // The window manager is asked beforehand what frame it will give the
    // window, so that the window shows where it stays. One that cannot say
    // in time leaves the frame taken to be the old desktop's; PlaceInFrame
    // corrects the place once the real frame is known, whenever that is.
    const std::optional<QMargins> told = FrameToCome(window);
    const QMargins frame = FrameToPlaceBy(told);
    // A window not made yet is placed by its frame's corner; a made one
    // (asking made it) by its inside, the frame going round it.
    const QPoint at = window->testAttribute(Qt::WA_WState_Created)
        ? CentredInside(PrimaryScreen(), window->size(), frame)
        : CentredFrame(PrimaryScreen(), window->size().grownBy(frame));
    window->move(at);
    m_placing = !told;
    WatchFrame(window, [this] { PlaceInFrame(); });
    WatchToldSize(window, [this](QSize size) { ToldSize(size.width(), size.height()); });
}

void TForm::PlaceInFrame()
{
    if (!m_placing)
        return;
    QWidget* window = Widget();
    // The frame as the window manager tells it, even none; or else as Qt
    // finds it from the windows round the game's, once there are such.
    std::optional<QMargins> frame = FrameNow(window);
    if (const QWindow* handle = window->windowHandle(); !frame && handle && !handle->frameMargins().isNull())
        frame = handle->frameMargins();
    if (!frame)
        return;
    m_placing = false;
    // The inside is placed, not the frame's corner, so that the place does
    // not depend on what Qt has learnt of the frame so far.
    const QPoint inside = CentredInside(PrimaryScreen(), window->size(), *frame);
    if (window->geometry().topLeft() != inside)
        window->setGeometry(QRect(inside, window->size()));
}

void TForm::HoldSize()
{
    QWidget* window = Widget();
    const SizeFacts facts{.fixedSize = m_setUp && !m_sizeable,
                          .shown = window->isVisible() && !window->isMinimized(),
                          .now = window->size(),
                          .held = QSize(m_heldWidth, m_heldHeight)};
    const std::optional<QSize> back = SizeToPutBack(facts);
    if (!back) {
        // At its size again, shown: the window manager carried the resize out.
        if (facts.fixedSize && facts.shown) {
            m_refusedHolds = 0;
            m_puttingBack = false;
        }
        return;
    }
    const QSize held = *back;
    if (m_goingBack)
        window->setGeometry(QRect(QPoint(m_stoodLeft, m_stoodTop), held));
    else
        window->resize(held);
    // A tiling window manager that has tiled the window keeps it at the
    // tile's size, whatever the window asks, and answers so (ToldSize); one
    // that tells nothing leaves the X display to be asked for the size a
    // moment later, as Qt takes the size it asked for to be the window's
    // until told otherwise. (On Wayland the desktop has the last word on the
    // size.)
    m_puttingBack = true;
    MarkAsked(window);
    QTimer::singleShot(MillisecondsToCarryOut, window, [this, window, held] {
        const QSize now = SizeOnDisplay(window);
        if (!now.isEmpty() && now != held)
            HandAnew();
    });
}

void TForm::ToldSize(int width, int height)
{
    // The window manager answered the resize that puts the window back with
    // another size: it keeps the window so, and the window is handed to it
    // anew at once, so that the wrong size shows no longer than it must. Not
    // while a growing state is refused: a window manager may answer with the
    // grown size until it has left that state.
    if (m_puttingBack && !m_goingBack && QSize(width, height) != QSize(m_heldWidth, m_heldHeight))
        HandAnew();
}

void TForm::HandAnew()
{
    // Handed to the window manager anew, the window floats again, as a window
    // of fixed size does under a tiling one. Once: a window manager that
    // tiles it again is left to do so.
    QWidget* window = Widget();
    if (!window->isVisible() || window->isMinimized() || m_refusedHolds > 0 || !window->windowHandle())
        return;
    ++m_refusedHolds;
    m_puttingBack = false;
    const QSize held(m_heldWidth, m_heldHeight);
    window->hide();
    // Qt takes the window to be at its size already: the display is asked
    // all the same, and for where the window stood, or else the middle of
    // the screen, where it stands once it is framed again.
    const QPoint inside = m_hasStood ? QPoint(m_stoodLeft, m_stoodTop)
                                     : CentredInside(PrimaryScreen(), held, FrameToPlaceBy(FrameNow(window)));
    window->windowHandle()->setGeometry(QRect(inside, held));
    m_placing = !m_hasStood;
    // The window manager may map it elsewhere all the same.
    if (m_hasStood)
        StartGoingBack();
    window->show();
}

void TForm::Moved()
{
    PlaceInFrame();
    QWidget* window = Widget();
    if (m_placing || m_sizeable || !window->isVisible() || window->windowState() != Qt::WindowNoState
        || window->size() != QSize(m_heldWidth, m_heldHeight))
        return;
    const QPoint at = window->geometry().topLeft();
    if (m_goingBack) {
        if (at != QPoint(m_stoodLeft, m_stoodTop))
            GoBack();
        return;
    }
    // Qt takes the size it asked for to be the window's: a window the window
    // manager keeps at another size (tiled) stands nowhere yet.
    if (const QSize shown = SizeOnDisplay(window); !shown.isEmpty() && shown != window->size())
        return;
    // The inside's place (a window's x and y are its frame's).
    m_stoodLeft = at.x();
    m_stoodTop = at.y();
    m_hasStood = true;
}

void TForm::RefuseGrowing()
{
    constexpr Qt::WindowStates growing = Qt::WindowMaximized | Qt::WindowFullScreen;
    QWidget* window = Widget();
    if (m_sizeable || !m_setUp || !(window->windowState() & growing))
        return;
    window->setWindowState(window->windowState() & ~growing);
    if (!m_hasStood)
        return;
    // The window manager restores the window where the grown one stood, or
    // where it was asked to put the grown one back to its size, and may do so
    // more than once as it leaves the grown state.
    StartGoingBack();
}

void TForm::StartGoingBack()
{
    // For a moment the window goes back each time it is moved away.
    QWidget* window = Widget();
    m_goingBack = true;
    m_goingBackRequests = 0;
    const int serial = ++m_goingBackSerial;
    QTimer::singleShot(MillisecondsToGoBack, window, [this, serial] {
        if (serial == m_goingBackSerial)
            m_goingBack = false;
    });
}

void TForm::GoBack()
{
    if (++m_goingBackRequests > MostRequestsToGoBack)
        return;
    // Asked of the display whatever Qt takes the window's place to be.
    if (QWindow* handle = Widget()->windowHandle())
        handle->setGeometry(QRect(m_stoodLeft, m_stoodTop, m_heldWidth, m_heldHeight));
}
