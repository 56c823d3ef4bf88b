// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// Numbers as text and back, and the random source.

#include "SysUtils.h"

#include <charconv>
#include <chrono>
#include <random>

namespace {

std::mt19937& Generator()
{
    static std::mt19937 generator;
    return generator;
}

TRandomSource& Source()
{
    static TRandomSource source;
    return source;
}

} // namespace

String IntToStr(int value)
{
    return std::to_string(value);
}

int StrToInt(const String& text)
{
    // An optional "-" and digits, the whole text and nothing else, inside the
    // 32-bit range.
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

void Randomize()
{
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    const auto msOfDay = duration_cast<milliseconds>(now).count() % (24LL * 60 * 60 * 1000);
    Generator().seed(std::mt19937::result_type(msOfDay));
}

int Random(int range)
{
    if (Source())
        return Source()(range);
    return std::uniform_int_distribution<int>(0, range - 1)(Generator());
}

void SetRandomSource(TRandomSource source)
{
    Source() = std::move(source);
}
