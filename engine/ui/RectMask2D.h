#pragma once

// Clips everything below this object (and its own graphic) to its rectangle on screen, in
// drawing and in hits: a scroll view's viewport. Nested masks clip to their overlap. The clip
// is the rectangle's screen bounding box (UI rectangles are not rotated here).

#include "engine/core/Behaviour.h"

namespace engine::ui
{

class RectMask2D : public Behaviour
{
};

} // namespace engine::ui
