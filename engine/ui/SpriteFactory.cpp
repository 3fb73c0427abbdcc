/*
 * Draws rounded rectangles pixel by pixel from a distance formula and keeps each finished sprite
 * in a list keyed by its cleaned style. Circles and shadows are only styles with particular radius
 * and softness, so they take the same path and share the same cache. A request is sanitised,
 * looked up, and generated only when no equal style is found.
 */
#include "engine/ui/SpriteFactory.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui
{

namespace
{
// Only NaN and infinity take the fallback; finite values are clamped, so a radius of -5 becomes 0,
// not 16.
float Sane(float _value, float _fallback, float _min, float _max)
{
    return std::isfinite(_value) ? std::clamp(_value, _min, _max) : _fallback;
}

RoundedRectStyle Sanitised(const RoundedRectStyle& _style)
{
    RoundedRectStyle s = _style;
    s.pixelsPerUnit = Sane(s.pixelsPerUnit, 2.0f, 0.25f, 8.0f);
    s.radius = Sane(s.radius, 16.0f, 0.0f, 512.0f);
    s.softness = Sane(s.softness, 1.0f, 0.0f, 256.0f);
    s.borderWidth = Sane(s.borderWidth, 0.0f, 0.0f, 256.0f);
    return s;
}

Color Mix(const Color& _a, const Color& _b, float _t)
{
    return {_a.r + (_b.r - _a.r) * _t, _a.g + (_b.g - _a.g) * _t, _a.b + (_b.b - _a.b) * _t,
            _a.a + (_b.a - _a.a) * _t};
}

SpriteRef Generate(const RoundedRectStyle& _s)
{
    const float ppu = _s.pixelsPerUnit;
    const float soft = std::max(1.0f, _s.softness * ppu); // at least one pixel of anti-aliasing
    const float radius = std::max(_s.radius * ppu, soft * 0.5f);
    // The corner must hold the radius plus half the feather, as it also becomes the nine-slice
    // border. The default style gives radius 32, soft 2, edge 33 and side 68.
    const int edge = static_cast<int>(std::ceil(radius + soft * 0.5f));
    const int side = 2 * edge + 2; // two pixels in the middle stretch
    auto texture = std::make_shared<Texture>(side, side);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    const float half = static_cast<float>(side) * 0.5f;
    const float borderPx = _s.borderWidth * ppu;
    // The shape's outline sits half the feather inside the texture edge so the fade fits.
    const float inset = soft * 0.5f;
    for (int y = 0; y < side; ++y)
    {
        for (int x = 0; x < side; ++x)
        {
            const float px = std::fabs(static_cast<float>(x) + 0.5f - half);
            const float py = std::fabs(static_cast<float>(y) + 0.5f - half);
            // Half the side of the inner square that, grown by radius, makes the outline; 34 - 1 -
            // 32 = 1 for the default style.
            const float box = half - inset - radius;
            const float qx = px - box;
            const float qy = py - box;
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            const float dist = outside + std::min(std::max(qx, qy), 0.0f) - radius; // < 0 inside
            // Coverage is 0.5 on the outline, 1 half a feather inside and 0 half a feather
            // outside.
            const float coverage = std::clamp(0.5f - dist / soft, 0.0f, 1.0f);
            Color c = _s.fill;
            if (borderPx > 0.0f)
            {
                // The border turns into fill over one pixel, with the midpoint borderPx inside the
                // outline.
                const float intoFill = std::clamp(-dist - borderPx + 0.5f, 0.0f, 1.0f);
                c = Mix(_s.border, _s.fill, intoFill);
            }
            c.a *= coverage;
            texture->SetPixel(x, y, c);
        }
    }
    texture->Apply();
    const float b = static_cast<float>(edge);
    return Sprite::Create(texture, Vector4(b, b, b, b), ppu);
}

struct CacheEntry
{
    RoundedRectStyle style;
    SpriteRef sprite;
};
} // namespace

SpriteRef MakeRoundedRectSprite(const RoundedRectStyle& _style)
{
    // Menus ask for a handful of styles; a short list is all the cache needs.
    static std::vector<CacheEntry> cache;
    // Cleaning comes before the lookup, so styles that differ only in out-of-range values share an
    // entry.
    const RoundedRectStyle style = Sanitised(_style);
    for (const CacheEntry& e : cache)
    {
        if (e.style == style)
        {
            return e.sprite;
        }
    }
    cache.push_back({style, Generate(style)});
    return cache.back().sprite;
}

SpriteRef MakeCircleSprite(float _diameter, const Color& _fill)
{
    RoundedRectStyle style;
    style.radius = _diameter * 0.5f;
    style.fill = _fill;
    return MakeRoundedRectSprite(style);
}

SpriteRef MakeShadowSprite(float _radius, float _blur, const Color& _color)
{
    RoundedRectStyle style;
    // The radius is at least the blur, so a wide feather still has a rounded corner to fade
    // across.
    style.radius = std::max(_radius, _blur);
    style.softness = _blur;
    style.fill = _color;
    style.pixelsPerUnit = 1.0f;
    return MakeRoundedRectSprite(style);
}

} // namespace engine::ui
