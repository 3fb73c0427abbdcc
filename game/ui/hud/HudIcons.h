#pragma once

// The HUD's pictures, drawn in code until the artists' icons arrive: white shapes on a
// transparent square (tint them with the image colour), plus a few coloured ones (the coin,
// the ticket, the guns). Drawn once at 128 x 128 with soft edges and cached by name, so asking
// again is cheap and shares the texture. Main thread only.

#include "engine/ui/Sprite.h"

#include <string>

namespace jetwash::hud_icons
{

enum class Icon
{
    WasherOn,
    WasherOff,
    Nozzle,
    SprayHorizontal,
    SprayVertical,
    SprayStraight,
    Sit,
    Stand,
    Highlight,
    ChangeGun,
    Pause,
    AudioOn,
    AudioOff,
    Coin,
    Ticket,
    AimMark,
    Lock,
    Play,
    Replay,
    Home,
    Close,
    FindDirt, // a magnifying glass over a speck of dirt
    DirtRing  // the ring around remaining dirt in view
};

engine::ui::SpriteRef Get(Icon _icon);

// The arrow at the screen's edge that points at remaining dirt out of view, drawn for
// kArrowDirections directions: direction d points d / kArrowDirections of a turn
// counter-clockwise from the right (any d, wrapped).
inline constexpr int kArrowDirections = 16;
engine::ui::SpriteRef DirtArrow(int _direction);

} // namespace jetwash::hud_icons

namespace jetwash
{

// The picture of a gun skin by its catalogue sprite name ("guns/garden_green"): the washer gun
// in the skin's colours, read from the colour words in the name (an unknown name gets a colour
// of its own from the name, so skins stay apart).
engine::ui::SpriteRef GunSkinIcon(const std::string& _skinSprite);

} // namespace jetwash
