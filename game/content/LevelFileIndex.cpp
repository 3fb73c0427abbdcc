/*
 * Builds the map from scene index to level file by listing the folder, parsing each JSON file in
 * name order and reading its scene number. The first problem, whether in the folder, the parsing,
 * the number, the catalogue or a repeated scene, ends the work and comes back as an error with an
 * empty map. A caller has to read the error to tell a failed index from an unknown scene, since
 * Find returns nothing for both.
 */
#include "game/content/LevelFileIndex.h"

#include "engine/json/JsonReader.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <vector>

namespace jetwash
{

std::optional<std::filesystem::path> LevelFileIndex::Find(int _sceneIndex) const
{
    const auto it = files.find(_sceneIndex);
    return it == files.end() ? std::nullopt : std::optional<std::filesystem::path>(it->second);
}

LevelFileIndex IndexLevelFiles(const std::filesystem::path& _dir, const LevelManager* _catalogue)
{
    LevelFileIndex index;
    std::error_code failure;
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(_dir, failure))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
        {
            paths.push_back(entry.path());
        }
    }
    if (failure)
    {
        index.error = _dir.string() + ": " + failure.message();
        return index;
    }
    // Directory order is unspecified, so sorting makes it predictable which of two files for one
    // scene is accepted and which is reported.
    std::sort(paths.begin(), paths.end());
    std::set<int> levels;
    if (_catalogue)
    {
        for (const StoryLevelData& level : _catalogue->storyLevelsData)
        {
            levels.insert(level.sceneIndex);
        }
        for (const ChallengeLevelData& level : _catalogue->challengeLevelsData)
        {
            levels.insert(level.sceneIndex);
        }
    }
    for (const std::filesystem::path& path : paths)
    {
        const engine::ParsedJson parsed = engine::ParseJsonFile(path);
        if (!parsed.root)
        {
            index = {{}, parsed.error};
            return index;
        }
        engine::JsonReader reader(path.string());
        const engine::JsonNode* scene =
            reader.Field(*parsed.root, "", "sceneIndex", "expected an integer from 1 to 999");
        const int sceneIndex = scene ? reader.Int(*parsed.root, "", "sceneIndex", 1, 999) : 0;
        // Without a catalogue the set stays empty and this check is skipped, so no scene is
        // refused for being unlisted.
        if (!reader.failed() && _catalogue && !levels.count(sceneIndex))
        {
            reader.Fail(*scene, "sceneIndex",
                        "scene " + std::to_string(sceneIndex) + " is no level of the catalogue");
        }
        if (!reader.failed())
        {
            // emplace leaves an existing entry alone, so on a duplicate it->second is still the
            // earlier file, whose name goes into the message.
            const auto [it, added] = index.files.emplace(sceneIndex, path);
            if (!added)
            {
                reader.Fail(*scene, "sceneIndex",
                            "scene " + std::to_string(sceneIndex) + " already has " +
                                it->second.filename().string());
            }
        }
        if (reader.failed())
        {
            index = {{}, reader.error()};
            return index;
        }
    }
    return index;
}

} // namespace jetwash
