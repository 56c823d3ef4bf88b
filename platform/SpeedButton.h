// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// A push button that shows a picture and takes no focus.

#include "Control.h"

// A picture on a raised button face; it looks pressed while held down. Tab
// reaches it after the windowed controls, while nothing covers it. The colour of the picture's bottom-left
// pixel is see-through: the face shows wherever the picture has that colour.
class TSpeedButton : public TControl {
public:
    explicit TSpeedButton(TWinControl* parent);
    // Loads the picture from the game's built-in pictures, by file name. One
    // that is not there ends the program with one line naming it.
    void LoadGlyph(const String& name);
    int GlyphWidth() const;
    int GlyphHeight() const;
};
