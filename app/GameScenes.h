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

struct GameSceneSetup
{
    std::map<int, LevelFile> levels;               // by scene index
    bool developerButtons = false;                 // on every level's HUD
    std::map<std::string, std::string> adSettings; // keys and ad unit ids by setting name
    // --dev: these levels reload in place when their file is saved (by scene index).
    std::map<int, std::filesystem::path> liveReloadFiles;
    bool music = true; // a run that makes no sound (headless) makes no music either
};

// Every scene of the game, by build index. Scene 0 is the menu (game/ui/menu/MenuScene.h), with
// the persistent managers and the main menu; every level with a level file has its scene at its
// catalogue scene index. The content is not copied here and must outlive the scene manager;
// each scene build copies what it needs.
void RegisterGameScenes(engine::SceneManager& _scenes, const GameContent& _content,
                        GameSceneSetup _setup = {});

} // namespace jetwash
