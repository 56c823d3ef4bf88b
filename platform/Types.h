// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The basic vocabulary of our stand-in for the old class library: strings,
// colours, fonts, cursors and event handlers, in the library's own names.

#include <cstdint>
#include <functional>
#include <string>

// Texts are UTF-8 throughout; the game's Russian texts are plain literals.
using String = std::string;

class TObject {
public:
    virtual ~TObject() = default;
};

// A click or a window event: the handler gets the control that raised it.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// Colours keep the library's 0x00BBGGRR layout; values with the top bit set
// name a colour of the classic system scheme.
using TColor = std::uint32_t;

constexpr TColor clNavy = 0x800000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clBtnFace = 0x8000000F;

constexpr int DEFAULT_CHARSET = 1;
constexpr int RUSSIAN_CHARSET = 204;

// Height is the character height in pixels, as a negative height means in the
// old library; "MS Sans Serif" and "Times New Roman" are drawn with their
// metric-compatible free faces.
struct TFont {
    String Name = "MS Sans Serif";
    int Height = 11;
    bool Bold = false;
    TColor Color = clWindowText;
    int Charset = DEFAULT_CHARSET;

    bool operator==(const TFont&) const = default;
};

enum TCursor { crDefault, crHandPoint };
