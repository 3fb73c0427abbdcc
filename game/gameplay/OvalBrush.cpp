#include "game/gameplay/OvalBrush.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace jetwash
{

bool OvalBrush::Covers(int _width, int _height, int _dx, int _dy)
{
    // 64-bit squares: the same floats wherever a 32-bit square would not overflow.
    const auto sq = [](int _v)
    {
        return static_cast<float>(static_cast<std::int64_t>(_v) * _v);
    };
    return sq(_dx) / sq(_width) + sq(_dy) / sq(_height) <= 1.0f;
}

int OvalBrush::Solve(int _width, int _height, int _dy)
{
    // Covers(0, dy) holds for every |dy| ≤ h; find the last dx in 0..w that still holds.
    int lo = 0;
    int hi = _width;
    while (lo < hi)
    {
        const int mid = lo + (hi - lo + 1) / 2;
        if (Covers(_width, _height, mid, _dy))
        {
            lo = mid;
        }
        else
        {
            hi = mid - 1;
        }
    }
    return lo;
}

void OvalBrush::Set(int _width, int _height)
{
    if (made && _width == width && _height == height)
    {
        return;
    }
    made = true;
    width = _width;
    height = _height;
    halfWidths.clear();
    if (empty())
    {
        return;
    }
    const int rows = std::min(height, kTableRows - 1) + 1;
    halfWidths.resize(static_cast<size_t>(rows));
    for (int dy = 0; dy < rows; ++dy)
    {
        halfWidths[static_cast<size_t>(dy)] = Solve(width, height, dy);
    }
}

int OvalBrush::HalfWidth(int _dy) const
{
    const int dy = std::abs(_dy);
    if (dy < static_cast<int>(halfWidths.size()))
    {
        return halfWidths[static_cast<size_t>(dy)];
    }
    return Solve(width, height, dy);
}

} // namespace jetwash
