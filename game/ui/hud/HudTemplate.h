#pragma once

// The HUD template: a canvas laid out for a phone held in landscape (16:9 to 20:9) with the
// joystick bottom left, the look pad over the right half, the play buttons, the read-outs, the
// notices and every panel, all wired to the UIController on its root. Buttons are named
// after their handlers' button ("SprayOnBtn", "PauseBtn", ...) so that scripts and tests can
// press them by name.

#include "engine/scene/Prefab.h"
#include "game/core/GunData.h"

#include <vector>

namespace jetwash
{

struct HudOptions
{
    bool developerButtons = false;
};

engine::Prefab MakeHudPrefab(const std::vector<GunData>& _guns, const HudOptions& _options = {});

} // namespace jetwash
