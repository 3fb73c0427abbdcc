#include "GameScenes.h"

#include "engine/scene/SceneManager.h"

namespace jetwash
{

void RegisterGameScenes(engine::SceneManager& _scenes)
{
    // The menu scene is still empty: the game's managers arrive with it.
    _scenes.Register(0, "Menu", [](engine::Scene&) {});
}

} // namespace jetwash
