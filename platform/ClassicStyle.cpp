// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// Qt's Windows style as the old desktop placed captions and drew options and
// gave its information sign, and the application set up with it.

#include "Classic.h"

#include "Fonts.h"
#include "Information.xpm"

#include <QApplication>
#include <QFontMetricsF>
#include <QIcon>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <cmath>

namespace Classic {

namespace {

// Qt's Windows style, with the captions of push buttons and option buttons
// centred as the old desktop centred them: the line's height as LineOf has it,
// centred in whole pixels (half a pixel left over goes below), the text on
// the line's baseline. Qt centres its own line height, whose half pixel Qt
// 6.8 (rounding the metrics) turns into a caption one pixel lower. An
// option's round mark and the place of its caption are kept here too, the
// same on every Qt version (Qt 6.11 draws and places them its own way).
class ClassicStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    // An option: its mark, its caption the label spacing after the mark (Qt
    // 6.11 starts it a pixel sooner) and, with the focus, the dotted frame
    // round the caption, moved with it.
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override
    {
        if (element != SE_RadioButtonContents && element != SE_RadioButtonFocusRect)
            return QProxyStyle::subElementRect(element, option, widget);
        const QRect mark = QProxyStyle::subElementRect(SE_RadioButtonIndicator, option, widget);
        const int spacing = pixelMetric(PM_RadioButtonLabelSpacing, option, widget);
        const QRect contents = visualRect(option->direction, option->rect,
                                          QRect(mark.x() + mark.width() + spacing, option->rect.y(),
                                                option->rect.width() - mark.width() - spacing, option->rect.height()));
        if (element == SE_RadioButtonContents)
            return contents;
        const QRect qtContents = QProxyStyle::subElementRect(SE_RadioButtonContents, option, widget);
        return QProxyStyle::subElementRect(element, option, widget)
            .translated(contents.x() - qtContents.x(), 0)
            .intersected(option->rect);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_RadioButton || !button) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QStyleOptionButton part = *button;
        part.rect = subElementRect(SE_RadioButtonIndicator, button, widget);
        drawPrimitive(PE_IndicatorRadioButton, &part, painter, widget);
        part.rect = subElementRect(SE_RadioButtonContents, button, widget);
        drawControl(CE_RadioButtonLabel, &part, painter, widget);
        if (button->state & State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(*button);
            focus.rect = subElementRect(SE_RadioButtonFocusRect, button, widget);
            drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
        }
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element != PE_IndicatorRadioButton) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const bool pressed = option->state & State_Sunken;
        const bool enabled = option->state & State_Enabled;
        PaintRadioMark(*painter, option->rect, option->state & State_On, pressed || !enabled,
                       option->palette.color(QPalette::Text));
    }

    // The old desktop's information sign (Information.xpm, drawn by
    // resources/make_information.py), which the message box asks for; Qt's
    // own differs from version to version.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        if (icon != SP_MessageBoxInformation)
            return QProxyStyle::standardIcon(icon, option, widget);
        return QIcon(QPixmap::fromImage(QImage(INFORMATION)));
    }

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole role) const override
    {
        if (!(flags & Qt::AlignVCenter) || text.isEmpty()) {
            QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
            return;
        }
        const Line line = LineOf(painter->font());
        const int top = rect.top() + (rect.height() - line.ascent - line.descent) / 2;
        // Qt sets a line's baseline its own ascent below the top.
        const int qtAscent = int(std::lround(QFontMetricsF(painter->font()).ascent()));
        QRect placed = rect;
        placed.setTop(top + line.ascent - qtAscent);
        QProxyStyle::drawItemText(painter, placed, (flags & ~Qt::AlignVertical_Mask) | Qt::AlignTop, palette, enabled,
                                  text, role);
    }
};

} // namespace

void SetUpApplication()
{
    Fonts::Pin();
    QApplication::setStyle(new ClassicStyle(QStyleFactory::create(QStringLiteral("Windows"))));
    QApplication::setPalette(Palette());
    QApplication::setFont(ToQFont(TFont{}));
}

} // namespace Classic
