#include "SysUtils.h"

#include <chrono>
#include <climits>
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
    const auto invalid = [&] { return EConvertError("'" + text + "' is not a valid integer value"); };
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++i;
    if (i == text.size())
        throw invalid();
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            throw invalid();
        value = value * 10 + (c - '0');
        if (value > 1LL + INT_MAX)
            throw invalid();
    }
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        throw invalid();
    return int(value);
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
