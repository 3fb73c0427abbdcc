#pragma once

// An axis-aligned rectangle: x, y is the bottom-left corner (y up), width and height its size.

#include "engine/core/Math.h"

#include <algorithm>

namespace engine::ui
{

struct UiRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 _p) const { return _p.x >= x && _p.x <= xMax() && _p.y >= y && _p.y <= yMax(); }
    bool empty() const { return !(width > 0.0f) || !(height > 0.0f); }

    // The shared part; empty (zero size at the overlap's corner) when they do not meet.
    static UiRect Intersect(const UiRect& _a, const UiRect& _b)
    {
        const float x0 = std::max(_a.x, _b.x);
        const float y0 = std::max(_a.y, _b.y);
        const float x1 = std::min(_a.xMax(), _b.xMax());
        const float y1 = std::min(_a.yMax(), _b.yMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    bool operator==(const UiRect&) const = default;
};

} // namespace engine::ui
