#include "GameScenes.h"

#include "TitleScreen.h"
#include "sandbox/SandboxScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/AdsObjects.h"
#include "game/audio/AudioManager.h"
#include "game/content/GameContent.h"
#include "game/core/GameManager.h"

#include <algorithm>

namespace jetwash
{

namespace
{
// The yard goes after every level's scene, so no level ever points at it.
int YardSceneIndex(const LevelManager& _levels)
{
    int last = 0;
    for (const StoryLevelData& level : _levels.storyLevelsData)
    {
        last = std::max(last, level.sceneIndex);
    }
    for (const ChallengeLevelData& level : _levels.challengeLevelsData)
    {
        last = std::max(last, level.sceneIndex);
    }
    return last + 1;
}
} // namespace

void RegisterGameScenes(engine::SceneManager& _scenes, const GameContent& _content,
                        std::map<std::string, std::string> _adSettings)
{
    const int yardScene = YardSceneIndex(_content.levelManager);
    std::vector<StoryLevelLine> storyLevels;
    for (const StoryLevelData& level : _content.levelManager.storyLevelsData)
    {
        storyLevels.push_back({level.levelNameTxt, level.levelLocationTxt});
    }
    _scenes.Register(
        0, "Menu",
        [&_content, storyLevels, yardScene, adSettings = std::move(_adSettings)](engine::Scene& _scene)
        {
            // A reload brings a second game manager, which destroys itself in Awake.
            GameManager& gameManager = _scene.CreateObject("GameManager").AddComponent<GameManager>();
            gameManager.guns = _content.guns;
            gameManager.levelManager = _content.levelManager;
            BuildAudioManager(_scene);
            BuildAdsAndServices(_scene, adSettings);
            BuildTitleScreen(_scene, storyLevels, yardScene);
        });
    _scenes.Register(yardScene, "Yard",
                     [](engine::Scene& _scene)
                     {
                         BuildSandboxScene(_scene);
                         _scene.CreateObject("BackToTitle").AddComponent<BackToTitle>();
                     });
}

} // namespace jetwash
