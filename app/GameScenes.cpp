#include "GameScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/content/GameContent.h"
#include "game/content/LevelFileIndex.h"
#include "game/gameplay/LevelScene.h"
#include "game/menu/MenuScene.h"

#include <memory>
#include <system_error>

namespace jetwash
{

namespace
{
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

LevelScenes LoadLevelScenes(const std::filesystem::path& _contentDir, const LevelManager& _catalogue)
{
    LevelScenes scenes;
    const std::filesystem::path folder = _contentDir / "levels";
    std::error_code failure;
    if (!std::filesystem::exists(folder, failure))
    {
        return scenes;
    }
    const LevelFileIndex index = IndexLevelFiles(folder, &_catalogue);
    if (!index.error.empty())
    {
        scenes.error = index.error;
        return scenes;
    }
    for (const auto& [sceneIndex, file] : index.files)
    {
        LoadedLevelFile loaded = LoadLevelFile(file);
        if (!loaded.level)
        {
            return {{}, {}, loaded.error};
        }
        scenes.files.emplace(sceneIndex, std::move(*loaded.level));
        scenes.paths.emplace(sceneIndex, file);
    }
    return scenes;
}

void RegisterGameScenes(engine::SceneManager& _scenes, const GameContent& _content, GameSceneSetup _setup)
{
    _scenes.Register(0, "Menu",
                     [&_content, adSettings = std::move(_setup.adSettings), music = _setup.music](
                         engine::Scene& _scene) { BuildMenuScene(_scene, _content, adSettings, music); });
    for (auto& [sceneIndex, file] : _setup.levels)
    {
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
