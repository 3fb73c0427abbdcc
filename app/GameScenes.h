#pragma once

#include "game/content/LevelFile.h"

#include <filesystem>
#include <map>
#include <string>

namespace engine
{
class SceneManager;
}

namespace jetwash
{

struct GameContent;
class LevelManager;

// The level files of the content's levels/ folder, read and checked once at start, by scene
// index. A folder that is not there means no level has a scene yet; a bad file leaves files
// empty and says why in one "file:line: field: problem" message.
struct LevelScenes
{
    std::map<int, LevelFile> files;
    std::map<int, std::filesystem::path> paths; // the file each level was read from
    std::string error;
};
LevelScenes LoadLevelScenes(const std::filesystem::path& _contentDir, const LevelManager& _catalogue);

struct GameSceneSetup
{
    std::map<int, LevelFile> levels;               // by scene index
    bool developerButtons = false;                 // on every level's HUD
    std::map<std::string, std::string> adSettings; // keys and ad unit ids by setting name
    // --dev: these levels reload in place when their file is saved (by scene index).
    std::map<int, std::filesystem::path> liveReloadFiles;
    bool music = true; // a run that makes no sound (headless) makes no music either
};

// Every scene of the game, by build index. Scene 0 is the menu (game/menu/MenuScene.h), with
// the persistent managers and the main menu; every level with a level file has its scene at its
// catalogue scene index. The content is not copied here and must outlive the scene manager;
// each scene build copies what it needs.
void RegisterGameScenes(engine::SceneManager& _scenes, const GameContent& _content,
                        GameSceneSetup _setup = {});

} // namespace jetwash
