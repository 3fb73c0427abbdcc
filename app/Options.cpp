#include "Options.h"

#include <charconv>

namespace jetwash
{

bool ParseWindowSize(const std::string& _text, int& _width, int& _height)
{
    const auto x = _text.find('x');
    if (x == std::string::npos)
    {
        return false;
    }
    int w = 0;
    int h = 0;
    const char* begin = _text.data();
    const char* end = begin + _text.size();
    const auto first = std::from_chars(begin, begin + x, w);
    const auto second = std::from_chars(begin + x + 1, end, h);
    if (first.ec != std::errc() || first.ptr != begin + x || second.ec != std::errc() || second.ptr != end ||
        w < 64 || h < 64 || w > 16384 || h > 16384)
    {
        return false;
    }
    _width = w;
    _height = h;
    return true;
}

} // namespace jetwash
