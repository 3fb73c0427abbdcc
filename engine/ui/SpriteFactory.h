#pragma once

// Sprites drawn in code, for panels and buttons that look finished without art files: a
// rounded rectangle with a soft (anti-aliased) edge and an optional border, nine-sliced so it
// stretches to any size with round corners. Sprites are cached by style, so asking again is
// cheap and shares the texture. Main thread only.

#include "engine/ui/Sprite.h"

namespace engine::ui
{

struct RoundedRectStyle
{
    float radius = 16.0f; // canvas units
    Color fill{1.0f, 1.0f, 1.0f, 1.0f};
    float borderWidth = 0.0f; // canvas units, drawn inside the edge
    Color border{1.0f, 1.0f, 1.0f, 1.0f};
    float softness = 1.0f;      // canvas units of edge feathering; large values make a shadow
    float pixelsPerUnit = 2.0f; // texture resolution (2 = sharp on a canvas scaled up to 2)

    bool operator==(const RoundedRectStyle&) const = default;
};

// Nine-sliced rounded rectangle. Bad values (negative, not finite) fall back to sane ones.
SpriteRef MakeRoundedRectSprite(const RoundedRectStyle& _style);
// A filled circle: a rounded rectangle whose image is as wide and tall as the diameter.
SpriteRef MakeCircleSprite(float _diameter, const Color& _fill = Color{});
// A soft shadow to put behind a panel of the same corner radius.
SpriteRef MakeShadowSprite(float _radius, float _blur, const Color& _color = Color{0.0f, 0.0f, 0.0f, 0.35f});

} // namespace engine::ui
