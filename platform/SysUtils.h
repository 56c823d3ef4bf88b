// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// Numbers as text and back, and the random source.

#include "Types.h"

#include <functional>
#include <stdexcept>

// Decimal text: an optional "-" and digits, no spaces or separators.
String IntToStr(int value);

struct EConvertError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads decimal text back; anything else, or a number outside the 32-bit
// range, raises EConvertError.
int StrToInt(const String& text);

// Reseeds the generator from the time of day (UTC), to the millisecond.
void Randomize();
// A whole number drawn uniformly from 0 … range − 1.
int Random(int range);

// Lets tests decide the draws: while a source is set, Random(range) returns
// source(range) and the generator is not used. An empty source restores it.
using TRandomSource = std::function<int(int range)>;
void SetRandomSource(TRandomSource source);
