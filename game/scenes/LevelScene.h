#pragma once

// Turns a level file into its level scene: the environment, one dirty object per cleanable
// object (mesh, mesh collider, cleanable material, textures and values), the cleaning
// manager, the level controller with the spawn point and the player and HUD templates, and the
// cut-scene camera whose animator plays the start and end clips. Cost: builds every mesh and
// paints every texture of the level (a fraction of a second).

#include "game/content/LevelEnvironment.h"
#include "game/content/LevelFile.h"
#include "game/core/GunData.h"

#include <filesystem>
#include <vector>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace jetwash
{

struct LevelSceneOptions
{
    bool developerButtons = false; // the HUD's remove-all-dust and complete-level buttons
    bool lightingSwitch = false;   // A/S switch a level with a night set between its moods
    // The file the level was read from: when set, the scene is built from the file as it is
    // now and saving it reloads the level in place (game/scenes/LevelReloader.h).
    std::filesystem::path liveReloadFile{};
};

// A cleanable object's scene object as it looks: placed, with its mesh and a cleanable material
// showing its main texture and its authored dirt; no collider and no gameplay (the level scene
// adds those, a level picture needs none).
engine::GameObject& AddCleanableLook(engine::Scene& _scene, const CleanableObjectSpec& _spec,
                                     const CleanableLook& _look);

// The part of a level scene that comes from the file's look and objects alone: the environment
// ("Sun" and the scenery pieces, each with its collider), the lighting switch when asked, and
// one dirty object per cleanable object, in the file's order.
void BuildLevelContent(engine::Scene& _scene, const LevelFile& _level, const LevelSceneOptions& _options);

void BuildLevelScene(engine::Scene& _scene, const LevelFile& _level, const std::vector<GunData>& _guns,
                     const LevelSceneOptions& _options = {});

} // namespace jetwash
