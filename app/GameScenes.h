#pragma once

#include <map>
#include <string>

namespace engine
{
class SceneManager;
}

namespace jetwash
{

struct GameContent;

// Every scene of the game, by build index. Scene 0 is the menu, with the ad and analytics
// objects set up from _adSettings (keys and ad unit ids by setting name). The content is not
// copied here and must outlive the scene manager; each scene build copies what it needs.
void RegisterGameScenes(engine::SceneManager& _scenes, const GameContent& _content,
                        std::map<std::string, std::string> _adSettings = {});

} // namespace jetwash
