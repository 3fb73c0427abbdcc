/*
 * Hands the scene manager one builder closure for the menu and one for each level. The closures
 * own the ad settings and level files moved out of _setup but hold _content by reference, so a
 * build reads the content as it is at that moment.
 */
#include "GameScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/content/GameContent.h"
#include "game/scenes/LevelScene.h"
#include "game/ui/menu/MenuScene.h"

#include <memory>

namespace jetwash
{

namespace
{
// The story list is searched first, so it wins if both lists use the index. Scene 7, found in
// neither list, becomes "Level 7".
std::string SceneName(const LevelManager& _levels, int _sceneIndex)
{
    for (const StoryLevelData& level : _levels.storyLevelsData)
    {
        if (level.sceneIndex == _sceneIndex)
        {
            return level.levelNameTxt;
        }
    }
    for (const ChallengeLevelData& level : _levels.challengeLevelsData)
    {
        if (level.sceneIndex == _sceneIndex)
        {
            return level.levelNameTxt;
        }
    }
    return "Level " + std::to_string(_sceneIndex);
}
} // namespace

void RegisterGameScenes(engine::SceneManager& _scenes, const GameContent& _content, GameSceneSetup _setup)
{
    _scenes.Register(0, "Menu",
                     [&_content, adSettings = std::move(_setup.adSettings), music = _setup.music](
                         engine::Scene& _scene) { BuildMenuScene(_scene, _content, adSettings, music); });
    for (auto& [sceneIndex, file] : _setup.levels)
    {
        // Shared, so copies of the closure use one LevelFile, and const, so every build of the
        // scene starts from the same data.
        auto level = std::make_shared<const LevelFile>(std::move(file));
        // Developers also get the lighting switch.
        LevelSceneOptions options{_setup.developerButtons, _setup.developerButtons};
        if (const auto watched = _setup.liveReloadFiles.find(sceneIndex);
            watched != _setup.liveReloadFiles.end())
        {
            options.liveReloadFile = watched->second;
        }
        _scenes.Register(sceneIndex, SceneName(_content.levelManager, sceneIndex),
                         [&_content, level, options](engine::Scene& _scene)
                         { BuildLevelScene(_scene, *level, _content.guns, options); });
    }
}

} // namespace jetwash
