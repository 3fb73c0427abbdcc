#pragma once

namespace engine
{
class SceneManager;
}

namespace jetwash
{

struct GameContent;

// Every scene of the game, by build index. Scene 0 is the menu. The content is not copied
// here and must outlive the scene manager; each scene build copies what it needs.
void RegisterGameScenes(engine::SceneManager& _scenes, const GameContent& _content);

} // namespace jetwash
