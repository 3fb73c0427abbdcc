#include "GameScenes.h"

#include "TitleScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/AdsObjects.h"
#include "game/audio/AudioManager.h"
#include "game/content/GameContent.h"
#include "game/content/LevelFileIndex.h"
#include "game/core/GameManager.h"
#include "game/gameplay/LevelScene.h"
#include "game/ui/CommonUIBuilder.h"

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
            return {{}, loaded.error};
        }
        scenes.files.emplace(sceneIndex, std::move(*loaded.level));
    }
    return scenes;
}

void RegisterGameScenes(engine::SceneManager& _scenes, const GameContent& _content, GameSceneSetup _setup)
{
    std::vector<StoryLevelLine> storyLevels;
    for (const StoryLevelData& level : _content.levelManager.storyLevelsData)
    {
        storyLevels.push_back(
            {level.levelNameTxt, level.levelLocationTxt, _setup.levels.count(level.sceneIndex) > 0});
    }
    _scenes.Register(
        0, "Menu",
        [&_content, storyLevels, adSettings = std::move(_setup.adSettings)](engine::Scene& _scene)
        {
            // The overlay first: the title screen shows its loading panel. A reload brings a
            // second overlay and a second game manager, which destroy themselves in Awake.
            BuildCommonUI(_scene);
            GameManager& gameManager = _scene.CreateObject("GameManager").AddComponent<GameManager>();
            gameManager.guns = _content.guns;
            gameManager.levelManager = _content.levelManager;
            BuildAudioManager(_scene);
            BuildAdsAndServices(_scene, adSettings);
            BuildTitleScreen(_scene, storyLevels);
        });
    for (auto& [sceneIndex, file] : _setup.levels)
    {
        auto level = std::make_shared<const LevelFile>(std::move(file));
        const LevelSceneOptions options{_setup.developerButtons};
        _scenes.Register(sceneIndex, SceneName(_content.levelManager, sceneIndex),
                         [&_content, level, options](engine::Scene& _scene)
                         { BuildLevelScene(_scene, *level, _content.guns, options); });
    }
}

} // namespace jetwash
