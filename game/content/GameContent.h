#pragma once

// The designer content the app loads at start and hands to the scene builders: the gun
// catalogue and the level catalogue. Owned by the app for the whole run.

#include "game/core/GunData.h"
#include "game/levels/LevelManager.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace jetwash
{

struct GameContent
{
    std::vector<GunData> guns;
    LevelManager levelManager;
};

struct LoadedContent
{
    std::optional<GameContent> content;
    std::string error; // one message naming file, line and field, when content is empty
};

// Reads guns.json and levels.json from the directory.
LoadedContent LoadGameContent(const std::filesystem::path& _contentDir);

// $JETWASH_CONTENT_DIR if set, else the content/ folder of the source tree the game was built
// from.
std::filesystem::path DefaultContentDirectory();

} // namespace jetwash
