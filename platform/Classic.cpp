// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The classic grey look: the colours, the fonts and every edge and face the
// controls draw.

#include "Classic.h"

#include "Fonts.h"
#include "resources/INFORMATION.xpm"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QRawFont>
#include <QRegion>
#include <QStyleFactory>
#include <QStyleOption>
#include <qdrawutil.h>

#include <cmath>

namespace Classic {

namespace {

const QColor ButtonFace(192, 192, 192);
const QColor Highlight(255, 255, 255);
const QColor Shadow(128, 128, 128);
const QColor DarkShadow(0, 0, 0);

void HLine(QPainter& p, int x1, int x2, int y, const QColor& c)
{
    p.fillRect(QRect(QPoint(x1, y), QPoint(x2, y)), c);
}

void VLine(QPainter& p, int x, int y1, int y2, const QColor& c)
{
    p.fillRect(QRect(QPoint(x, y1), QPoint(x, y2)), c);
}

// A line of text as the old desktop measured it: the face's ascent and
// descent for Windows (usWinAscent and usWinDescent of its OS/2 table) at the
// font's size, each rounded up to whole pixels. Qt rounds its own metrics
// from version to version differently (up in 6.4, to the nearest in 6.8),
// which would move every text by a pixel and change the labels' heights.
struct Line {
    int ascent;
    int descent;
};

Line LineOf(const QFont& font)
{
    // Asked for each text that is measured or drawn, of a handful of fonts.
    static QHash<QString, Line> known;
    const QString key = font.key();
    if (const auto found = known.constFind(key); found != known.constEnd())
        return *found;
    Line line;
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    const qreal units = raw.unitsPerEm();
    if (os2.size() >= 78 && units > 0) {
        const auto at = [&os2](int offset) { return int(uchar(os2[offset])) << 8 | int(uchar(os2[offset + 1])); };
        const qreal pixels = raw.pixelSize();
        line = {int(std::ceil(at(74) * pixels / units)), int(std::ceil(at(76) * pixels / units))};
    } else {
        const QFontMetricsF metrics(font);
        line = {int(std::ceil(metrics.ascent())), int(std::ceil(metrics.descent()))};
    }
    known.insert(key, line);
    return line;
}

// Qt's Windows style, with the captions of push buttons and option buttons
// centred as the old desktop centred them: the line's height as above,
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

    // The old desktop's information sign (resources/make_information.py),
    // which the message box asks for; Qt's own differs from version to version.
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

QColor ToQColor(TColor color)
{
    switch (color) {
    case clWindowText: return Qt::black;
    case clBtnFace: return ButtonFace;
    default: break;
    }
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

QPalette Palette()
{
    // Made once: the frames of panels and buttons ask for it at every paint.
    static const QPalette scheme = [] {
        QPalette pal(ButtonFace);
        pal.setColor(QPalette::Window, ButtonFace);
        pal.setColor(QPalette::Button, ButtonFace);
        pal.setColor(QPalette::Light, Highlight);
        pal.setColor(QPalette::Midlight, ButtonFace);
        pal.setColor(QPalette::Mid, Shadow);
        pal.setColor(QPalette::Dark, Shadow);
        pal.setColor(QPalette::Shadow, DarkShadow);
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::AlternateBase, ButtonFace);
        pal.setColor(QPalette::WindowText, Qt::black);
        pal.setColor(QPalette::ButtonText, Qt::black);
        pal.setColor(QPalette::Text, Qt::black);
        pal.setColor(QPalette::BrightText, Qt::white);
        pal.setColor(QPalette::Highlight, QColor(0, 0, 128));
        pal.setColor(QPalette::HighlightedText, Qt::white);
        pal.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
        pal.setColor(QPalette::ToolTipText, Qt::black);
        for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            pal.setColor(QPalette::Disabled, role, Shadow);
        return pal;
    }();
    return scheme;
}

QFont ToQFont(const TFont& font)
{
    QFont f(Fonts::Family(font.Name));
    f.setPixelSize(font.Height);
    f.setBold(font.Bold);
    // Full hinting keeps the stems on whole pixels, as on the old screens.
    // The free faces are drawn smoothed: without smoothing their small digits
    // close up into blots ("2000" reads as "2XXX").
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

int TextHeight(const QFont& font)
{
    const Line line = LineOf(font);
    return line.ascent + line.descent;
}

void PaintBevel(QPainter& p, const QRect& r, Edge edge)
{
    const QColor& topLeft = edge == Edge::Raised ? Highlight : Shadow;
    const QColor& bottomRight = edge == Edge::Raised ? Shadow : Highlight;
    // The old bevel gives the lower left corner to the upper edge; Qt's shaded
    // panel gives it to the lower one, so this edge is drawn line by line.
    HLine(p, r.left(), r.right() - 1, r.top(), topLeft);
    VLine(p, r.left(), r.top(), r.bottom(), topLeft);
    VLine(p, r.right(), r.top(), r.bottom(), bottomRight);
    HLine(p, r.left() + 1, r.right(), r.bottom(), bottomRight);
}

void PaintPanelFrame(QPainter& p, const QRect& r, Edge edge)
{
    // Qt's shaded panel is the old panel edge to the pixel, the lower line
    // running under the left one too.
    qDrawShadePanel(&p, r, Palette(), edge == Edge::Lowered, 1);
}

void PaintButtonFace(QPainter& p, const QRect& r, Face face)
{
    const QBrush fill(ButtonFace);
    qDrawWinButton(&p, r, Palette(), face == Face::Down, &fill);
}

void PaintGroupFrame(QPainter& p, const QRect& r, int textHeight)
{
    const int top = r.top() + textHeight / 2 - 1;
    const QRect light(QPoint(r.left() + 1, top + 1), r.bottomRight());
    const QRect dark(QPoint(r.left(), top), r.bottomRight() - QPoint(1, 1));
    qDrawPlainRect(&p, light, Highlight);
    qDrawPlainRect(&p, dark, Shadow);
}

void PaintShape(QPainter& p, const QRect& r, const QColor& brush, Brush style, QPoint origin)
{
    const QRect inside = r.adjusted(1, 1, -1, -1);
    if (style == Brush::Solid) {
        p.fillRect(inside, brush);
    } else {
        // The "/" hatch of the old library, laid on the parent's grid so that
        // neighbouring shapes line up.
        p.setBrushOrigin(-origin);
        p.fillRect(inside, QBrush(brush, Qt::BDiagPattern));
    }
    // The outline as four filled lines: Qt 6.8 draws qDrawPlainRect's lines
    // a device pixel to the left at a scale of 1.5, over the colour inside.
    HLine(p, r.left(), r.right(), r.top(), DarkShadow);
    HLine(p, r.left(), r.right(), r.bottom(), DarkShadow);
    VLine(p, r.left(), r.top(), r.bottom(), DarkShadow);
    VLine(p, r.right(), r.top(), r.bottom(), DarkShadow);
}

void PaintRadioMark(QPainter& p, const QRect& r, bool chosen, bool grey, const QColor& dot)
{
    // Two rings and a round face, smoothed: the outer ring and the inner one
    // shadowed above and left of the diagonal and lit below and right of it,
    // the face white (grey while pressed or disabled), and the dot of a
    // chosen option in the text colour.
    const QPointF centre = QPointF(r.center()) + QPointF(1, 1);
    const qreal outer = (r.width() + (r.width() + 1) % 2) / 2.0 - 1;
    const qreal inner = outer * 0.85;
    const qreal face = inner * 0.85;
    const qreal spot = face * 0.5;
    const auto disc = [&p, centre](qreal radius, const QColor& colour) {
        QPainterPath path;
        path.addEllipse(centre, radius, radius);
        p.setPen(colour);
        p.setBrush(colour);
        p.drawPath(path);
    };
    const QPolygon aboveLeft({r.topLeft(), QPoint(r.x(), r.y() + r.height()), QPoint(r.x() + r.width(), r.y())});
    const QPolygon belowRight({QPoint(r.x(), r.y() + r.height()), QPoint(r.x() + r.width(), r.y() + r.height()),
                               QPoint(r.x() + r.width(), r.y())});
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setClipRegion(QRegion(aboveLeft));
    disc(outer, Shadow);
    disc(inner, DarkShadow);
    p.setClipRegion(QRegion(belowRight));
    disc(outer, Highlight);
    disc(inner, ButtonFace);
    p.setClipping(false);
    disc(face, grey ? ButtonFace : QColor(Qt::white));
    if (chosen)
        disc(spot, dot);
    p.restore();
}

QFont FittingFont(QFont font, const QString& text, int room)
{
    while (font.pixelSize() > 1 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

void PaintText(QPainter& p, const QRect& r, const String& text, const QPalette& palette)
{
    p.setPen(palette.color(QPalette::WindowText));
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::fromStdString(text));
}

QImage TransparentGlyph(QImage picture)
{
    if (picture.isNull())
        return picture;
    // Premultiplied, as the painter wants it: the picture is not converted
    // again at every paint. A see-through pixel is 0 in either form.
    QImage glyph = std::move(picture).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb key = glyph.pixel(0, glyph.height() - 1);
    const int width = glyph.width();
    for (int y = 0; y < glyph.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (line[x] == key)
                line[x] = 0;
        }
    }
    return glyph;
}

void PaintGlyph(QPainter& p, const QRect& r, const QImage& glyph, Face face)
{
    if (glyph.isNull())
        return;
    QPoint at(r.left() + (r.width() - glyph.width()) / 2, r.top() + (r.height() - glyph.height()) / 2);
    if (face == Face::Down)
        at += QPoint(1, 1);
    p.drawImage(at, glyph);
}

} // namespace Classic
