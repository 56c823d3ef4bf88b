// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The controls' common properties: place, size, text, colour, font,
// visibility, a click, and the text work caught up as a control shows.

#include "Control.h"

#include "Classic.h"
#include "CommandQueue.h"
#include "DisplayFlush.h"
#include "Pacing.h"
#include "PaintedWidget.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QWidget>


namespace {

// Answers only for painted widgets, taking the role from the widget itself. A null return leaves
// the object to other factories and Qt's own reading.
QAccessibleInterface* PaintedWidgetAccessible(const QString&, QObject* object)
{
    if (auto* widget = dynamic_cast<PaintedWidget*>(object))
        return new QAccessibleWidget(widget, widget->AccessibleRole());
    return nullptr;
}

} // namespace

// Catches its control up with the text work that waited while the control
// did not show, just before it shows, so that it is painted measured and
// fitted. It lives as long as the control's widget.
class ShowWatch : public QObject {
public:
    ShowWatch(const TControl* control, QWidget* widget) : QObject(widget), m_control(control)
    {
        widget->installEventFilter(this);
    }

    // Set while a window shows through ShowMeasuring, which catches up after.
    static inline bool Held = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The filter runs before the widget handles its own show event, and returning false lets
        // that event go on to it.
        if (event->type() == QEvent::Show && !Held)
            m_control->CatchUp();
        return false;
    }

private:
    const TControl* m_control;
};

TControl::TControl(TWinControl* parent, QWidget* widget, Kind kind)
    : m_widget(widget)
    , m_parent(parent)
    , m_windowed(kind == Kind::Windowed)
{
    static const bool rolesKnown = (QAccessible::installFactory(PaintedWidgetAccessible), true);
    (void)rolesKnown;
    new ShowWatch(this, m_widget);
    // A button's click, however it came, is the control's command.
    if (auto* button = qobject_cast<QAbstractButton*>(m_widget))
        CommandQueue::MakeClickable(button, [this] { Click(); });
    if (m_parent)
        m_parent->Insert(this);
}

TControl::~TControl()
{
    // The ShowWatch is the widget's child and goes with it, so it cannot call a control that is
    // gone.
    delete m_widget;
}

void TControl::SetName(const String& name)
{
    m_name = name;
    m_widget->setObjectName(QString::fromStdString(name));
}

int TControl::Left() const { return m_widget->x(); }
int TControl::Top() const { return m_widget->y(); }
int TControl::Width() const
{
    CatchUpSize();
    return m_widget->width();
}

int TControl::Height() const
{
    CatchUpSize();
    return m_widget->height();
}

void TControl::SetLeft(int left)
{
    m_widget->move(left, m_widget->y());
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    // Drops a size to the text that still waits; otherwise the next CatchUpSize would replace the
    // bounds given here.
    m_sizeWaits = -1;
    m_widget->setGeometry(left, top, width, height);
    FitFont();
}

void TControl::SetCaption(const String& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    // The size comes before the fit, as the fit needs the new room. On a showing control that
    // sizes to its text, CatchUpSize marks a fit as waiting and FitFont then does it.
    CaptionChanged();
    FitFont();
    m_widget->update();
}

void TControl::SetAccessibleName(const String& name)
{
    // A name told again unchanged is no news to a screen reader.
    const QString text = QString::fromStdString(name);
    if (text != m_widget->accessibleName())
        m_widget->setAccessibleName(text);
}

void TControl::SetAccessibleDescription(const String& description)
{
    m_widget->setAccessibleDescription(QString::fromStdString(description));
}

bool TControl::Visible() const { return m_visible; }

void TControl::SetVisible(bool visible)
{
    m_visible = visible;
    // A covered control stays hidden here; m_visible keeps the wish until the cover goes.
    m_widget->setVisible(m_visible && !m_covered);
    if (m_windowed && m_parent)
        m_parent->UpdateCovered();
}

// Qt sets this attribute only when the widget itself is disabled, so a disabled parent does not
// count.
bool TControl::Enabled() const { return !m_widget->testAttribute(Qt::WA_ForceDisabled); }
void TControl::SetEnabled(bool enabled) { m_widget->setEnabled(enabled); }

TColor TControl::Color() const
{
    if (m_hasColor)
        return m_color;
    return m_parent ? m_parent->Color() : clBtnFace;
}

void TControl::SetColor(TColor color)
{
    m_hasColor = true;
    m_color = color;
    m_widget->update();
}

TFont TControl::Font() const
{
    if (m_hasFont)
        return m_font;
    return m_parent ? m_parent->Font() : TFont{};
}

void TControl::SetFont(const TFont& font)
{
    m_hasFont = true;
    m_font = font;
    ApplyFont();
}

void TControl::ApplyFont()
{
    m_widget->setFont(Classic::ToQFont(m_font));
    FitFont();
    QPalette pal = m_widget->palette();
    const QColor text = Classic::ToQColor(m_font.Color);
    // The disabled group is left alone, so a disabled control keeps its greyed text.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            pal.setColor(group, role, text);
    }
    m_widget->setPalette(pal);
}

void TControl::SetCursor(TCursor cursor)
{
    m_cursor = cursor;
    if (cursor == crHandPoint)
        m_widget->setCursor(Qt::PointingHandCursor);
    else
        m_widget->unsetCursor();
}

void TControl::Update()
{
    // repaint() paints before it returns, where update() would only queue the painting.
    m_widget->repaint();
    Pacing::AfterRepaint();
}

void TControl::FitFont()
{
    // isVisible() is also false while a parent is hidden, so the fit then waits for CatchUp.
    m_fitWaits = !m_widget->isVisible();
    if (!m_fitWaits)
        FitFontNow();
}

void TControl::FitFontNow() const
{
    const int room = TextRoom();
    if (room < 0 || m_caption.empty())
        return;
    // Starts from the control's full font each time, not the widget's present one, so a text once
    // shrunk grows again when the room does.
    m_widget->setFont(Classic::FittingFont(Classic::ToQFont(Font()), QString::fromStdString(m_caption), room));
}

void TControl::CatchUpSize() const
{
    // Negative means nothing waits; a padding of 0 is a real request.
    if (m_sizeWaits < 0)
        return;
    const int padding = m_sizeWaits;
    // Cleared before measuring, so a Width() or Height() asked during the resize does not measure
    // again.
    m_sizeWaits = -1;
    MeasureText(padding);
    // A new size changes the room for the caption, so the font must be fitted again.
    m_fitWaits = true;
}

void TControl::CatchUp() const
{
    // Size first: it may set m_fitWaits, which is read next.
    CatchUpSize();
    if (m_fitWaits) {
        m_fitWaits = false;
        FitFontNow();
    }
}

void TControl::Click()
{
    CommandQueue::Run(m_widget, [this] {
        TControl* top = this;
        while (top->m_parent)
            top = top->m_parent;
        // Runs when the click's turn comes, before OnClick, and even where no OnClick is set.
        if (auto* window = dynamic_cast<TWinControl*>(top))
            window->CommandStarting();
        if (OnClick)
            OnClick(this);
    });
}

void TControl::SizeToText(int padding)
{
    m_sizeWaits = padding;
    if (m_widget->isVisible())
        CatchUpSize();
}

void TControl::MeasureText(int padding) const
{
    // An empty text still measures one space, as the old library did. The
    // control's own font decides the size, not one shrunk to an earlier size.
    const QString text = m_caption.empty() ? QStringLiteral(" ") : QString::fromStdString(m_caption);
    const QFont font = Classic::ToQFont(Font());
    const QFontMetrics metrics(font);
    // The padding counts on both sides: a text 40 pixels wide with padding 3 gives a width of 46.
    m_widget->resize(metrics.horizontalAdvance(text) + 2 * padding, Classic::TextHeight(font) + 2 * padding);
}

void TControl::SetReachable()
{
    m_reachable = true;
    // Tab reaches the control, but a mouse click does not move the focus to it.
    m_widget->setFocusPolicy(Qt::TabFocus);
}

void TWinControl::ShowMeasuring(QWidget* window) const
{
    // show() delivers the show events of the controls inside before it returns, so Held makes
    // every ShowWatch skip them. It must be down again afterwards, or controls shown later would
    // never catch up.
    ShowWatch::Held = true;
    window->show();
    ShowWatch::Held = false;
    SendToDisplayNow();
    CatchUpShowing(window);
}

void TWinControl::CatchUpShowing(const QWidget* window) const
{
    for (const TControl* control : m_controls) {
        // A control hidden within the window is skipped with all it holds; its work goes on
        // waiting until its own ShowWatch sees it show.
        if (!control->m_widget->isVisibleTo(window))
            continue;
        control->CatchUp();
        if (const auto* holder = dynamic_cast<const TWinControl*>(control))
            holder->CatchUpShowing(window);
    }
}
