#pragma once

// The designer content the app loads at start and hands to the scene builders: the gun
// catalogue, the level catalogue and the shop's packages. Owned by the app for the whole run.

#include "game/content/ShopData.h"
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
    std::vector<ShopCategories> shop;
};

struct LoadedContent
{
    std::optional<GameContent> content;
    std::string error; // one message naming file, line and field, when content is empty
};

// Reads guns.json, levels.json and shop.json from the directory, stopping at the first bad one.
LoadedContent LoadGameContent(const std::filesystem::path& _contentDir);

// Where the designer content is, and every place that was tried.
struct ContentDirectoryChoice
{
    std::filesystem::path directory; // empty when none was found
    std::vector<std::filesystem::path> looked;
    std::string error; // when none was found: the places, one a line
};

// The directory given on the command line if any, else $JETWASH_CONTENT_DIR if set (both taken
// as given), else the first of these that holds guns.json: the installed share/jetwash beside
// the executable's bin/, then the content/ folder of the executable's directory or the nearest
// one above it (a build tree). Nothing is baked in, so a moved tree still finds its content.
// Cost: a few file-system checks.
ContentDirectoryChoice FindContentDirectory(const std::filesystem::path& _commandLine = {});
// The same from a given environment value (null: unset) and executable path (empty: unknown).
ContentDirectoryChoice FindContentDirectory(const std::filesystem::path& _commandLine,
                                            const char* _environment,
                                            const std::filesystem::path& _executable);

// FindContentDirectory()'s directory (empty when there is none).
std::filesystem::path DefaultContentDirectory();

} // namespace jetwash
