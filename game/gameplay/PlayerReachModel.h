#pragma once

// The player as the level checker needs it (PlayerReach), read from the game's own parts: the
// player template's body, the sitting posture the level controller gives it, the character
// controller's walking, the look's pitch limits, the starting gun's nozzle, the water's flight
// and the dirty object's completion rule.

#include "game/content/PlayerReach.h"

namespace jetwash
{

PlayerReach GamePlayerReach();

} // namespace jetwash
