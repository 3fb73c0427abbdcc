#pragma once

namespace engine
{
class SceneManager;
}

namespace jetwash
{

// Every scene of the game, by build index. Scene 0 is the menu.
void RegisterGameScenes(engine::SceneManager& _scenes);

} // namespace jetwash
