// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The game's pictures, compiled into the program as pixels ready to draw.

#include "Types.h"

#include <QImage>

namespace Resources {

// A picture by file name ("lower.bmp"), ready to draw on a picture button:
// the colour of its bottom-left pixel is see-through. Null if there is none.
QImage Glyph(const String& name);

} // namespace Resources
