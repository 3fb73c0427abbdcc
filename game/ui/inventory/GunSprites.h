#pragma once

// The inventory's pictures, drawn in code until the menus get their art: a gun icon for each
// catalogue sprite name ("guns/garden_green": a washer gun painted in the skin's colour, its
// outline set by the gun's family name), the colour a skin name stands for, and the padlock,
// coin and ticket marks. Every picture is cached by its name, so asking again is a map
// look-up. Main thread only.

#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

#include <string>

namespace jetwash
{

// The colour a skin's name ends in ("guns/turbo_racing_stripe" -> red, "..._gold" -> gold);
// a name it does not know gets a steady colour of its own.
engine::Color SkinColor(const std::string& _skinName);

// The icon of a catalogue sprite name (GunSkin::skinSprite).
engine::ui::SpriteRef GunIconSprite(const std::string& _spriteName);
engine::ui::SpriteRef PadlockSprite();
engine::ui::SpriteRef CoinSprite();
engine::ui::SpriteRef TicketSprite();

} // namespace jetwash
