// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The classic grey look: the colours, the fonts, a line's height and every
// edge and face the controls draw.

#include "Classic.h"

#include "Fonts.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRegion>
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

} // namespace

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
