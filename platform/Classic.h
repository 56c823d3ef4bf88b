// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The classic look, all in one place: the fixed grey scheme, the fonts, and one
// painting function per kind of edge or face. Internal to the platform layer.

#include "Types.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QPoint>
#include <QRect>

class QPainter;

namespace Classic {

// Gives the application the classic style, scheme and window font, with the
// game's own faces pinned (Fonts.h; ClassicStyle.cpp).
void SetUpApplication();

// The scheme of the old desktop, whatever the theme of this one.
QColor ToQColor(TColor color);
QPalette Palette();
QFont ToQFont(const TFont& font);

enum class Edge { Raised, Lowered };
enum class Face { Up, Down };
enum class Brush { Solid, BDiagonal };

// A one-pixel box: raised is light above and left, dark below and right.
void PaintBevel(QPainter& p, const QRect& r, Edge edge);
// The same box as a panel draws it, whose lower line takes the corner below
// its left line too.
void PaintPanelFrame(QPainter& p, const QRect& r, Edge edge);
// The two-pixel face of a push button, up or held down.
void PaintButtonFace(QPainter& p, const QRect& r, Face face);
// The etched frame of a group box, its top line half a text line down.
void PaintGroupFrame(QPainter& p, const QRect& r, int textHeight);
// A filled rectangle with a black one-pixel outline; a hatched brush leaves
// the background showing between its lines.
// origin is the shape's place in its parent, which the hatch is aligned to.
void PaintShape(QPainter& p, const QRect& r, const QColor& brush, Brush style, QPoint origin);
// The round mark of an option in the square r: chosen shows the dot, in the
// colour dot; grey is the face of a pressed or disabled option.
void PaintRadioMark(QPainter& p, const QRect& r, bool chosen, bool grey, const QColor& dot);
// The font itself, or the same face made smaller until text is no wider than
// room.
QFont FittingFont(QFont font, const QString& text, int room);
// A line of text as the old desktop measured it: the face's ascent and
// descent for Windows (usWinAscent and usWinDescent of its OS/2 table) at the
// font's size, each rounded up to whole pixels. Qt rounds its own metrics
// from version to version differently (up in 6.4, to the nearest in 6.8),
// which would move every text by a pixel and change the labels' heights.
struct Line {
    int ascent;
    int descent;
};
Line LineOf(const QFont& font);
// The height of a line of text in a font as the old desktop measured it: the
// face's ascent and descent for Windows at the font's size, each rounded up to
// whole pixels, on every Qt version.
int TextHeight(const QFont& font);
// A text's one line from the top-left corner of r, in the text colour of palette.
void PaintText(QPainter& p, const QRect& r, const String& text, const QPalette& palette);
// A picture whose bottom-left pixel colour is see-through, centred in r.
void PaintGlyph(QPainter& p, const QRect& r, const QImage& glyph, Face face);

} // namespace Classic
