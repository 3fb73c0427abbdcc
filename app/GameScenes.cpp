#include "GameScenes.h"

#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/content/GameContent.h"
#include "game/core/GameManager.h"

namespace jetwash
{

void RegisterGameScenes(engine::SceneManager& _scenes, const GameContent& _content)
{
    _scenes.Register(0, "Menu",
                     [&_content](engine::Scene& _scene)
                     {
                         // A reload brings a second game manager, which destroys itself in Awake.
                         GameManager& gameManager = _scene.CreateObject("GameManager").AddComponent<GameManager>();
                         gameManager.guns = _content.guns;
                         gameManager.levelManager = _content.levelManager;
                     });
}

} // namespace jetwash
