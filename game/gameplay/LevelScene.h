#pragma once

// Turns a level file into its level scene: the environment, one dirty object per cleanable
// object (mesh, mesh collider, cleanable material, textures and values), the cleaning
// manager, the level controller with the spawn point and the player and HUD templates, and the
// cut-scene camera whose animator plays the start and end clips. Cost: builds every mesh and
// paints every texture of the level (a fraction of a second).

#include "game/content/LevelFile.h"
#include "game/core/GunData.h"

#include <vector>

namespace engine
{
class Scene;
}

namespace jetwash
{

struct LevelSceneOptions
{
    bool developerButtons = false; // the HUD's remove-all-dust and complete-level buttons
    bool lightingSwitch = false;   // A/S switch a level with a night set between its moods
};

void BuildLevelScene(engine::Scene& _scene, const LevelFile& _level, const std::vector<GunData>& _guns,
                     const LevelSceneOptions& _options = {});

} // namespace jetwash
