#pragma once

// Conversions between screen pixels, world positions and rectangle-local points. Every canvas
// here is drawn over the screen (overlay and "for a camera" alike), so a UI object's world
// position is its place in screen pixels (origin bottom-left).

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui
{

class RectTransformUtility
{
public:
    // The point relative to the rectangle's pivot, in its canvas units. False (and _local left
    // alone) when the rectangle is collapsed to zero scale or the point is not finite.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& _rect, Vector2 _screenPoint,
                                                   Vector2& _local);
    static bool RectangleContainsScreenPoint(const RectTransform& _rect, Vector2 _screenPoint);
    // A world position to screen pixels. With no view-projection (the UI's own objects) the
    // position's x and y are already pixels; with one (a 3D camera's projection x view) the
    // point is projected onto the current screen (Screen::width/height). Points behind the
    // camera come out mirrored, as projection gives them; check the view-space depth first
    // when that matters.
    static Vector2 WorldToScreenPoint(const Matrix4* _viewProjection, const Vector3& _world);
};

} // namespace engine::ui
