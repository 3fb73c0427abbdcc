#pragma once

// The look the game's own screens share until the menus bring their art: deep blue glass
// panels, pale captions and white outlined type on code-made rounded sprites.

#include "engine/ui/SpriteFactory.h"

namespace jetwash::style
{

constexpr engine::Color kPanel{0.06f, 0.09f, 0.16f, 0.80f};
constexpr engine::Color kCaption{0.72f, 0.80f, 0.93f, 1.0f};
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kAction{0.24f, 0.58f, 1.0f, 1.0f};
constexpr engine::Color kActionEdge{0.10f, 0.33f, 0.78f, 1.0f};

// A nine-sliced rounded rectangle (cached by the sprite factory, so cheap to ask again).
inline engine::ui::SpriteRef Rounded(float _radius)
{
    engine::ui::RoundedRectStyle roundedStyle;
    roundedStyle.radius = _radius;
    return engine::ui::MakeRoundedRectSprite(roundedStyle);
}

} // namespace jetwash::style
