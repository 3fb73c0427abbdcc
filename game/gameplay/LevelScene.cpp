#include "game/gameplay/LevelScene.h"

// Skeleton: the builder comes with the level scenes.

namespace jetwash
{

void BuildLevelScene(engine::Scene& /*_scene*/, const LevelFile& /*_level*/,
                     const std::vector<GunData>& /*_guns*/, const LevelSceneOptions& /*_options*/)
{
}

} // namespace jetwash
