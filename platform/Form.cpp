// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The top-level window: its widget and the window system's events it
// answers, its activation, and its showing and closing. Where it stands and
// what size it keeps are in Placement.cpp; its system menu and frame in
// NonClient.cpp.

#include "Form.h"

#include "Classic.h"
#include "CommandQueue.h"
#include "DesktopHints.h"
#include "PaintedWidget.h"
#include "SystemMenu.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <QWindow>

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
    // asks (the window manager may still offer it), and stays where it stood.
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange)
            m_owner->RefuseGrowing();
        QWidget::changeEvent(event);
    }

    // The window manager frames the window after it is shown, and the
    // window moves into its frame: now its real frame is known.
    void moveEvent(QMoveEvent* event) override
    {
        QWidget::moveEvent(event);
        m_owner->Moved();
    }

    // Another program, the window manager or a tiling layout may resize the
    // window; one of fixed size goes back to its size at once.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_owner->HoldSize();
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
        if (CommandQueue::Running()) {
            event->ignore();
            CommandQueue::AfterCommand(this, [window = QPointer<QWidget>(this)] {
                if (window)
                    window->close();
            });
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


} // namespace

TForm::TForm()
    : TWinControl(nullptr, new FormWidget(this))
    , m_systemMenu(new TSystemMenu)
{
    SetColor(clBtnFace);
    SetFont(TFont{});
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

        SetUpFrame();
        Place();
        SetDesktopId(window);
        SetIconName(window);
        if (!m_sizeable)
            OfferNoResizing(window);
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
        CommandQueue::HoldInput(window);
    window->activateWindow();
}

void TForm::Close()
{
    Widget()->close();
}

void TForm::RaiseActivate()
{
    if (m_activated)
        return;
    m_activated = true;
    if (OnActivate)
        OnActivate(this);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // The screen reader that comes beside this Qt (Orca 48) no longer reads a
    // window's description as the window first takes the focus: the window
    // says it once, in passing, after what the screen reader reads itself.
    if (const QString description = Widget()->accessibleDescription(); !description.isEmpty())
        Announce(description.toStdString(), Urgency::InPassing);
#endif
}
