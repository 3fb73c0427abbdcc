#pragma once

// Finds a level's file by its scene index. Every file in content/levels/ names the scene it
// describes; each scene has at most one file, and a file's scene must be a level of the level
// catalogue. Reading the folder parses every file once (only its sceneIndex is read here);
// looking up a scene is a map look-up.

#include "game/levels/LevelManager.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace jetwash
{

struct LevelFileIndex
{
    std::map<int, std::filesystem::path> files; // by scene index
    std::string error;                          // "file:line: field: problem"; files empty then

    std::optional<std::filesystem::path> Find(int _sceneIndex) const;
};

// The *.json files of _dir in name order. With _catalogue, a file whose scene is no level of
// it is refused.
LevelFileIndex IndexLevelFiles(const std::filesystem::path& _dir, const LevelManager* _catalogue = nullptr);

} // namespace jetwash
