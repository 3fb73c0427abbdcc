/*
 * Finds the level files through the index, checked against the catalogue, then loads each one in
 * order of scene index until all are in or one fails.
 */
#include "game/content/LevelScenes.h"

#include "game/content/LevelFileIndex.h"

#include <system_error>

namespace jetwash
{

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
            // Returns a fresh result, so levels loaded before the bad one are dropped and files
            // stays empty beside an error.
            return {{}, {}, loaded.error};
        }
        scenes.files.emplace(sceneIndex, std::move(*loaded.level));
        scenes.paths.emplace(sceneIndex, file);
    }
    return scenes;
}

} // namespace jetwash
