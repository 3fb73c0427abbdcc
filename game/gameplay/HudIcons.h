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
    Close
};

engine::ui::SpriteRef Get(Icon _icon);

} // namespace jetwash::hud_icons

namespace jetwash
{

// The picture of a gun skin by its catalogue sprite name ("guns/garden_green"): the washer gun
// in the skin's colours, read from the colour words in the name (an unknown name gets a colour
// of its own from the name, so skins stay apart).
engine::ui::SpriteRef GunSkinIcon(const std::string& _skinSprite);

} // namespace jetwash
