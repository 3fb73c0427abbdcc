/*
 * Turns an image widget into textured quads and triangles in canvas units. Populate reads the
 * rectangle, colour and fill settings and chooses between one plain quad, a grid of nine parts for
 * sprites with borders, and a fan of triangles for a partial radial fill. Straight fills shorten
 * the rectangle or cut the quads, with ClipQuad trimming position and texture corners together so
 * the picture does not stretch. Without a sprite, the same paths run with no texture and the full
 * 0 to 1 range.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui
{

namespace
{
std::shared_ptr<Texture> TextureOf(const SpriteRef& _sprite)
{
    return _sprite ? _sprite->texture : nullptr;
}

Vector4 UvOf(const SpriteRef& _sprite)
{
    return _sprite ? _sprite->uvRect() : Vector4(0.0f, 0.0f, 1.0f, 1.0f);
}

// Cuts a textured local rectangle down to _clip, keeping its texture mapping.
bool ClipQuad(UiRect& _rect, Vector4& _uv, const UiRect& _clip)
{
    // With no overlap the result is false and both the rectangle and its texture corners stay
    // unchanged.
    const UiRect cut = UiRect::Intersect(_rect, _clip);
    if (cut.empty())
    {
        return false;
    }
    // A texture coordinate follows the edge's share of the length: with x 0, width 100 and u from
    // 0.2 to 0.6, a cut at 25 gives 0.3.
    const auto mapU = [&](float _x)
    {
        return _uv.x + (_uv.z - _uv.x) * (_x - _rect.x) / _rect.width;
    };
    const auto mapV = [&](float _y)
    {
        return _uv.y + (_uv.w - _uv.y) * (_y - _rect.y) / _rect.height;
    };
    // Has to come before _rect is replaced, since both lambdas read the old rectangle by
    // reference.
    _uv = {mapU(cut.x), mapV(cut.y), mapU(cut.xMax()), mapV(cut.yMax())};
    _rect = cut;
    return true;
}
} // namespace

void Image::SetFillAmount(float _amount)
{
    // NaN fails every comparison and would pass through clamp unchanged, so it is turned into an
    // empty fill first.
    fill = std::isnan(_amount) ? 0.0f : std::clamp(_amount, 0.0f, 1.0f);
}

UiRect Image::DrawRect(const UiRect& _rect) const
{
    // Besides the case where the setting is off, this keeps zero sizes out of the divisions below.
    if (!preserveAspect || !shownSprite || shownSprite->rect.z <= 0.0f || shownSprite->rect.w <= 0.0f ||
        _rect.empty())
    {
        return _rect;
    }
    const float spriteAspect = shownSprite->rect.z / shownSprite->rect.w;
    const float rectAspect = _rect.width / _rect.height;
    UiRect r = _rect;
    // The sprite is fitted inside and centred. A 200 x 100 sprite in a 100 x 100 rectangle has
    // aspect 2 against 1, so the height becomes 50 and y moves by 25.
    if (spriteAspect > rectAspect)
    {
        r.height = _rect.width / spriteAspect;
        r.y += (_rect.height - r.height) * 0.5f;
    }
    else
    {
        r.width = _rect.height * spriteAspect;
        r.x += (_rect.width - r.width) * 0.5f;
    }
    return r;
}

void Image::Populate(DrawContext& _context)
{
    const RectTransform* rt = rectTransform();
    if (!rt)
    {
        return;
    }
    const Color color = drawColor();
    const UiRect rect = rt->rect();
    if (rect.empty() || color.a <= 0.0f)
    {
        return;
    }
    // PopulateSliced dereferences the sprite without a check, so it may be called only when this
    // is true.
    const bool sliced = shownSprite && shownSprite->hasBorder();
    switch (type)
    {
    case ImageType::Simple:
        PopulateSimple(_context, DrawRect(rect), color);
        return;
    case ImageType::Sliced:
        if (sliced)
        {
            PopulateSliced(_context, rect, color, nullptr);
        }
        else
        {
            // Passes the whole rectangle and not DrawRect's, so preserveAspect has no effect on
            // this type.
            PopulateSimple(_context, rect, color);
        }
        return;
    case ImageType::Filled:
        break;
    }
    if (fill <= 0.0f)
    {
        return;
    }
    const UiRect r = sliced ? rect : DrawRect(rect);
    if (fillMethod == FillMethod::Radial360)
    {
        if (fill >= 1.0f)
        {
            // A full circle covers the whole rectangle, so one quad does the work of the fan.
            PopulateSimple(_context, r, color);
        }
        else
        {
            PopulateRadial(_context, r, color);
        }
        return;
    }
    // The part of r that stays visible. With width 200 and fill 0.25 it is 50 wide, starting at
    // the left edge, or 150 further on when filling from the right.
    UiRect keep = r;
    if (fillMethod == FillMethod::Horizontal)
    {
        keep.width = r.width * fill;
        if (fillOrigin == FillOrigin::kRight)
        {
            keep.x = r.xMax() - keep.width;
        }
    }
    else
    {
        keep.height = r.height * fill;
        if (fillOrigin == FillOrigin::kTop)
        {
            keep.y = r.yMax() - keep.height;
        }
    }
    if (sliced)
    {
        // With fillKeepsShape the nine parts are laid out inside the shortened rectangle, so the
        // borders at both ends stay visible. Otherwise they are laid out over all of r and cut off
        // where the fill ends.
        PopulateSliced(_context, fillKeepsShape ? keep : r, color, fillKeepsShape ? nullptr : &keep);
        return;
    }
    UiRect quad = r;
    Vector4 uv = UvOf(shownSprite);
    if (ClipQuad(quad, uv, keep))
    {
        AddLocalQuad(_context, quad, uv, color, TextureOf(shownSprite));
    }
}

void Image::PopulateSimple(DrawContext& _context, const UiRect& _rect, const Color& _color) const
{
    AddLocalQuad(_context, _rect, UvOf(shownSprite), _color, TextureOf(shownSprite));
}

void Image::PopulateSliced(DrawContext& _context, const UiRect& _rect, const Color& _color,
                           const UiRect* _fillClip) const
{
    const Sprite& s = *shownSprite;
    const Vector4 uv = s.uvRect();
    const float texW = s.texture ? static_cast<float>(s.texture->width()) : 1.0f;
    const float texH = s.texture ? static_cast<float>(s.texture->height()) : 1.0f;
    // Borders are stored in texture pixels; dividing by pixelsPerUnit gives canvas units, so 12
    // pixels at 2 per unit become 6.
    float left = s.border.x / s.pixelsPerUnit;
    float bottom = s.border.y / s.pixelsPerUnit;
    float right = s.border.z / s.pixelsPerUnit;
    float top = s.border.w / s.pixelsPerUnit;
    // Borders too wide for the rectangle shrink by a common factor until they just meet. With left
    // 30, right 10 and width 20, k is 0.5 and they become 15 and 5.
    if (left + right > _rect.width && left + right > 0.0f)
    {
        const float k = _rect.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > _rect.height && bottom + top > 0.0f)
    {
        const float k = _rect.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {_rect.x, _rect.x + left, _rect.xMax() - right, _rect.xMax()};
    const float ys[4] = {_rect.y, _rect.y + bottom, _rect.yMax() - top, _rect.yMax()};
    // Uses the unshrunk borders, so squeezed corners still show their full part of the texture.
    const float us[4] = {uv.x, uv.x + s.border.x / texW, uv.z - s.border.z / texW, uv.z};
    const float vs[4] = {uv.y, uv.y + s.border.y / texH, uv.w - s.border.w / texH, uv.w};
    for (int j = 0; j < 3; ++j)
    {
        for (int i = 0; i < 3; ++i)
        {
            if (i == 1 && j == 1 && !fillCenter)
            {
                continue;
            }
            UiRect quad{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // Drops parts without area, such as the column of a border that is 0 wide, before
            // ClipQuad would divide by their size.
            if (quad.empty())
            {
                continue;
            }
            Vector4 quv{us[i], vs[j], us[i + 1], vs[j + 1]};
            if (_fillClip && !ClipQuad(quad, quv, *_fillClip))
            {
                continue;
            }
            AddLocalQuad(_context, quad, quv, _color, s.texture);
        }
    }
}

void Image::PopulateRadial(DrawContext& _context, const UiRect& _rect, const Color& _color) const
{
    constexpr float kPi = 3.14159265358979f;
    const Vector2 c = _rect.center();
    const float hw = _rect.width * 0.5f;
    const float hh = _rect.height * 0.5f;
    const Vector4 uv = UvOf(shownSprite);
    const auto uvAt = [&](Vector2 _p)
    {
        return Vector2(uv.x + (uv.z - uv.x) * (_p.x - _rect.x) / _rect.width,
                       uv.y + (uv.w - uv.y) * (_p.y - _rect.y) / _rect.height);
    };
    // The point where a ray from the centre at the angle leaves the rectangle.
    const auto edgeAt = [&](float _angle)
    {
        const float cs = std::cos(_angle);
        const float sn = std::sin(_angle);
        // Becomes the distance to the nearer of the vertical and horizontal edges. A direction
        // component near zero is skipped to avoid a huge quotient; both cannot be near zero at
        // once, so the start value never survives.
        float t = 1e30f;
        if (std::fabs(cs) > 1e-6f)
        {
            t = std::min(t, hw / std::fabs(cs));
        }
        if (std::fabs(sn) > 1e-6f)
        {
            t = std::min(t, hh / std::fabs(sn));
        }
        return c + Vector2(cs, sn) * t;
    };
    static constexpr float kOriginAngles[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi,
                                               kPi}; // bottom, right, top, left
    // The clamp keeps an origin outside 0 to 3 from reading past the table.
    const float start = kOriginAngles[std::clamp(fillOrigin, 0, 3)];
    const float dir = fillClockwise ? -1.0f : 1.0f;
    // Populate comes here only with a fill between 0 and 1, both excluded, so the sweep stays
    // short of a full turn.
    const float sweep = fill * 2.0f * kPi;

    // Offsets (along the sweep) of the start, the corners passed and the end.
    std::vector<float> offsets{0.0f};
    // Each corner passed must become a vertex, or a triangle reaching from one side to the next
    // would slice the corner off.
    const float cornerAngles[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw),
                                   std::atan2(-hh, hw)};
    std::vector<float> corners;
    for (float a : cornerAngles)
    {
        // Gives the corner's distance from the start in the fill direction. Clockwise from the top
        // (90 degrees), a square's right corner at 45 lies 45 along; the left one at 135 gives
        // -45, which is lifted to 315.
        float off = std::fmod((a - start) * dir, 2.0f * kPi);
        if (off < 0.0f)
        {
            off += 2.0f * kPi;
        }
        // A corner exactly at the start or the end is left out, as it would only add a triangle
        // without area.
        if (off > 0.0f && off < sweep)
        {
            corners.push_back(off);
        }
    }
    std::sort(corners.begin(), corners.end());
    offsets.insert(offsets.end(), corners.begin(), corners.end());
    offsets.push_back(sweep);
    const std::shared_ptr<Texture> texture = TextureOf(shownSprite);
    // Each neighbouring pair of offsets makes one triangle with the centre. A square filled to
    // 0.25 clockwise from the top has offsets of 0, 45 and 90 degrees, hence two triangles.
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i)
    {
        const Vector2 a = edgeAt(start + dir * offsets[i]);
        const Vector2 b = edgeAt(start + dir * offsets[i + 1]);
        const Vector2 tri[3] = {c, a, b};
        const Vector2 tuv[3] = {uvAt(c), uvAt(a), uvAt(b)};
        AddLocalTriangle(_context, tri, tuv, _color, texture);
    }
}

} // namespace engine::ui
