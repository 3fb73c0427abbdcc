/*
 * Turns a graphic's local shapes into quads of the canvas's draw list. Corners go through the
 * object's Transform, lose their z and are handed over with the current clip vector, so clipping
 * is passed along and not done on the corners here. The hit test looks up the RectTransform on
 * each call and fails when there is none.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiComponents.h"

namespace engine::ui
{

Color operator*(const Color& _a, const Color& _b)
{
    return {_a.r * _b.r, _a.g * _b.g, _a.b * _b.b, _a.a * _b.a};
}

RectTransform* Graphic::rectTransform() const
{
    return detail::FindRect(gameObject());
}

Color Graphic::drawColor() const
{
    // The product is taken per channel, alpha included: base alpha 0.5 with tint alpha 0.5 draws
    // at 0.25.
    return baseColor * tintColor;
}

bool Graphic::HitTest(Vector2 _screenPoint) const
{
    const RectTransform* r = rectTransform();
    return r && RectTransformUtility::RectangleContainsScreenPoint(*r, _screenPoint);
}

void Graphic::AddLocalQuad(DrawContext& _context, const UiRect& _local, const Vector4& _uv,
                           const Color& _color, const std::shared_ptr<Texture>& _texture) const
{
    if (_local.width == 0.0f || _local.height == 0.0f)
    {
        return;
    }
    const Transform& t = gameObject().transform();
    const Vector3 p0 = t.TransformPoint({_local.x, _local.y, 0.0f});
    const Vector3 p1 = t.TransformPoint({_local.xMax(), _local.y, 0.0f});
    const Vector3 p2 = t.TransformPoint({_local.xMax(), _local.yMax(), 0.0f});
    const Vector3 p3 = t.TransformPoint({_local.x, _local.yMax(), 0.0f});
    const Vector2 corners[4] = {{p0.x, p0.y}, {p1.x, p1.y}, {p2.x, p2.y}, {p3.x, p3.y}};
    // Same order as the corners: (x, y), (xMax, y), (xMax, yMax), (x, yMax). Changing one array
    // alone would twist the texture.
    const Vector2 uvs[4] = {{_uv.x, _uv.y}, {_uv.z, _uv.y}, {_uv.z, _uv.w}, {_uv.x, _uv.w}};
    _context.list.AddQuad(corners, uvs, _color, _texture, _context.clipVector());
}

void Graphic::AddLocalTriangle(DrawContext& _context, const Vector2 _local[3], const Vector2 _uv[3],
                               const Color& _color, const std::shared_ptr<Texture>& _texture) const
{
    const Transform& t = gameObject().transform();
    Vector2 corners[4];
    Vector2 uvs[4];
    for (int i = 0; i < 3; ++i)
    {
        const Vector3 p = t.TransformPoint({_local[i].x, _local[i].y, 0.0f});
        corners[i] = {p.x, p.y};
        uvs[i] = _uv[i];
    }
    // Whichever diagonal splits the quad, one half then has two equal corners and covers no area.
    corners[3] = corners[2];
    uvs[3] = uvs[2];
    _context.list.AddQuad(corners, uvs, _color, _texture, _context.clipVector());
}

} // namespace engine::ui
