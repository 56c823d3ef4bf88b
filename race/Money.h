// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// Sums of money stay inside the 32-bit range: a result past either end stops
// at that end, so the wallet never wraps round to the other sign and its text
// always reads back as a number.

#include <climits>
#include <cstdint>

namespace Money {

constexpr int Clamp(std::int64_t value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
}

constexpr int Add(int a, int b) { return Clamp(std::int64_t(a) + b); }
constexpr int Subtract(int a, int b) { return Clamp(std::int64_t(a) - b); }
constexpr int Multiply(int a, int b) { return Clamp(std::int64_t(a) * b); }

} // namespace Money
