// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// A text with a window of its own.

#include "Control.h"

enum TStaticBorderStyle { sbsNone, sbsSunken };

// Text in a window of its own, optionally in a thin sunken border. It sizes
// itself to its text whenever the text changes; its left edge stays put.
class TStaticText : public TControl {
public:
    explicit TStaticText(TWinControl* parent);
    TStaticBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TStaticBorderStyle style);

protected:
    void CaptionChanged() override;
    int TextRoom() const override;

private:
    TStaticBorderStyle m_borderStyle = sbsNone;
};
