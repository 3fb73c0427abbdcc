#pragma once

// The level files of the content's levels/ folder, read and checked once at start, by scene
// index.

#include "game/content/LevelFile.h"

#include <filesystem>
#include <map>
#include <string>

namespace jetwash
{

class LevelManager;

// A folder that is not there means no level has a scene yet; a bad file leaves files empty and
// says why in one "file:line: field: problem" message.
struct LevelScenes
{
    std::map<int, LevelFile> files;
    std::map<int, std::filesystem::path> paths; // the file each level was read from
    std::string error;
};
LevelScenes LoadLevelScenes(const std::filesystem::path& _contentDir, const LevelManager& _catalogue);

} // namespace jetwash
