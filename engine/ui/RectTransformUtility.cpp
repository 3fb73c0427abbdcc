/*
 * Converts points between screen pixels, a rectangle's local units and a camera's projection. The
 * hit test builds on the screen-to-local conversion, so a point that cannot be converted counts as
 * outside.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/platform/Screen.h"

#include <cmath>

namespace engine::ui
{

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& _rect,
                                                              Vector2 _screenPoint, Vector2& _local)
{
    if (!std::isfinite(_screenPoint.x) || !std::isfinite(_screenPoint.y))
    {
        return false;
    }
    const Matrix4& m = _rect.gameObject().transform().localToWorldMatrix();
    // The rectangle lies in its local z = 0 plane; only the x/y part needs inverting.
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    // Written as a negated comparison so that a NaN determinant is refused too, before anything is
    // divided by it.
    if (!(std::fabs(det) > 1e-12f))
    {
        return false;
    }
    const float px = _screenPoint.x - m[3][0];
    const float py = _screenPoint.y - m[3][1];
    // Takes off the pivot's screen position, then applies the inverse of the 2x2 part. At scale 2
    // with the pivot at x = 100, a point at x = 130 gives (2 * 30) / 4 = 15 local units.
    _local = {(d * px - b * py) / det, (-c * px + a * py) / det};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& _rect, Vector2 _screenPoint)
{
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(_rect, _screenPoint, local) && _rect.rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Matrix4* _viewProjection, const Vector3& _world)
{
    if (!_viewProjection)
    {
        return {_world.x, _world.y};
    }
    const Vector4 clip = (*_viewProjection) * Vector4(_world, 1.0f);
    // A point in the camera's own plane has no projection; this keeps the divisions below from
    // producing infinities.
    if (clip.w == 0.0f)
    {
        return {0.0f, 0.0f};
    }
    const float x = clip.x / clip.w;
    const float y = clip.y / clip.w;
    return {(x * 0.5f + 0.5f) * static_cast<float>(Screen::width()),
            (y * 0.5f + 0.5f) * static_cast<float>(Screen::height())};
}

} // namespace engine::ui
