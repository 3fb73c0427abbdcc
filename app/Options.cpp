/*
 * Parses flag values from text, returning an empty string or a message for the user. Numbers are
 * read into long long locals and checked for range before the caller's variables are written.
 */
#include "Options.h"

#include <charconv>

namespace jetwash
{

namespace
{
// The whole of [_begin, _end) as a number, or false.
bool ParseAll(const char* _begin, const char* _end, long long& _value)
{
    // from_chars stops at the first character it cannot use, so "720p" is caught by ptr falling
    // short of _end.
    const auto [ptr, ec] = std::from_chars(_begin, _end, _value);
    return _begin != _end && ec == std::errc() && ptr == _end;
}
} // namespace

std::string ParseWindowSize(const std::string& _text, int& _width, int& _height)
{
    const auto x = _text.find('x');
    long long w = 0;
    long long h = 0;
    const char* begin = _text.data();
    const char* end = begin + _text.size();
    // A missing x is tested first, since the pointers are built from its position. "1280x720x2"
    // fails because "720x2" is not a whole number.
    if (x == std::string::npos || !ParseAll(begin, begin + x, w) || !ParseAll(begin + x + 1, end, h))
    {
        return "expected WxH such as 1280x720, got " + _text;
    }
    // Negative sides parse, and are refused here.
    if (w < kMinWindowSide || h < kMinWindowSide || w > kMaxWindowSide || h > kMaxWindowSide)
    {
        return "each side must be " + std::to_string(kMinWindowSide) + " to " +
               std::to_string(kMaxWindowSide) + " points, got " + _text;
    }
    _width = static_cast<int>(w);
    _height = static_cast<int>(h);
    return {};
}

std::string ParseWholeNumber(const std::string& _text, long long _max, long long& _value)
{
    long long value = 0;
    // ParseAll alone would let "-0" through.
    const bool digitsOnly = !_text.empty() && _text.find_first_not_of("0123456789") == std::string::npos;
    if (!digitsOnly || !ParseAll(_text.data(), _text.data() + _text.size(), value) || value > _max)
    {
        return "expected a whole number from 0 to " + std::to_string(_max) + ", got " + _text;
    }
    _value = value;
    return {};
}

} // namespace jetwash
