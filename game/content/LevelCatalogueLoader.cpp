/*
 * Builds a LevelManager from a JSON file: story levels, challenge levels, then the table of modes.
 * The order matters, because a mode's unlock level is bounded by the number of story levels
 * already read. One SceneIndexes object spans both level lists and refuses a scene used twice,
 * while one JsonReader carries the failure state that ends the loops early. ReadLevelCatalogue can
 * therefore return a partly filled manager, which LoadLevelCatalogue replaces with an empty
 * optional and the reader's error.
 */
#include "game/content/LevelCatalogueLoader.h"

#include "game/content/TextLimits.h"

#include <algorithm>
#include <map>

namespace jetwash
{

namespace
{
// Every level has a scene of its own, so the lists are bounded by the scenes.
constexpr int kMaxSceneIndex = 999;
// Applies to each list separately. Two full lists would hold 1000 levels, one more than the 999
// scene indexes, so the unique scenes are the tighter limit on the total.
constexpr size_t kMaxLevels = 500;
constexpr int kMaxId = 1'000'000;
constexpr int kMaxChallengeSeconds = 3600;

// A name's position is its ModeType value: ModeTypeName and the modes loop both index by it, so
// the order must follow the enum and the length must cover kModeTypeCount. Being static, the
// strings outlive the calls, which keeps the pointers from ModeTypeName valid.
const std::vector<std::string>& ModeNames()
{
    static const std::vector<std::string> names = {"StoryMode", "ChallengeMode", "VehicleMode", "HouseMode",
                                                   "AirFlyingMode"};
    return names;
}

// Story levels belong to one of the themed modes.
const std::vector<std::string>& ThemedModeNames()
{
    // The order must follow ModeType from VehicleMode on, since a position here is added to that
    // value.
    static const std::vector<std::string> names = {"VehicleMode", "HouseMode", "AirFlyingMode"};
    return names;
}

// Story and challenge levels share these fields, under the same names.
template <class Level>
void ReadLevelCommon(const engine::JsonNode& _node, const std::string& _path, engine::JsonReader& _reader,
                     Level& _level)
{
    // Level may be any type with members of these names, so the story and challenge structs need
    // no common base for this.
    _level.levelId = _reader.Int(_node, _path, "levelId", 0, kMaxId);
    // Scene 0 is the menu.
    _level.sceneIndex = _reader.Int(_node, _path, "sceneIndex", 1, kMaxSceneIndex);
    _level.levelNameTxt = _reader.Text(_node, _path, "levelNameTxt", kNameText);
    _level.levelLocationTxt = _reader.Text(_node, _path, "levelLocationTxt", kNameText);
    _level.levelTaskDescriptionTxt = _reader.Text(_node, _path, "levelTaskDescriptionTxt", kTaskText);
    _level.leftLevelSprite = _reader.Text(_node, _path, "leftLevelSprite");
    _level.rightLevelSprite = _reader.Text(_node, _path, "rightLevelSprite");
}

// Every level has a scene of its own.
class SceneIndexes
{
public:
    void Claim(const engine::JsonNode& _level, const std::string& _path, int _sceneIndex,
               engine::JsonReader& _reader)
    {
        // After a failed read _sceneIndex may not be the file's value, and claiming it could raise
        // a false clash.
        if (_reader.failed())
        {
            return;
        }
        // emplace leaves an existing entry alone, so the message names the first owner: if
        // storyLevels[0] and challengeLevels[2] both use scene 7, the second is refused as already
        // the scene of storyLevels[0].
        const auto [it, added] = owners.emplace(_sceneIndex, _path);
        if (!added)
        {
            _reader.Fail(*_level.Member("sceneIndex"), engine::JsonReader::Join(_path, "sceneIndex"),
                         "scene " + std::to_string(_sceneIndex) + " is already the scene of " + it->second);
        }
    }

private:
    std::map<int, std::string> owners;
};
} // namespace

const char* ModeTypeName(ModeType _mode)
{
    const int index = static_cast<int>(_mode);
    // A value outside the enum gives "?" instead of indexing past the names.
    return index >= 0 && index < kModeTypeCount ? ModeNames()[static_cast<size_t>(index)].c_str() : "?";
}

LevelManager ReadLevelCatalogue(const engine::JsonNode& _root, engine::JsonReader& _reader)
{
    LevelManager manager;
    if (!_reader.Object(_root, "", {"modes", "storyLevels", "challengeLevels"}))
    {
        return manager;
    }
    // Declared outside both loops so that a challenge level cannot take a story level's scene
    // either.
    SceneIndexes scenes;

    const std::vector<engine::JsonNode>& story = _reader.Array(_root, "", "storyLevels", 1, kMaxLevels);
    for (size_t i = 0; i < story.size() && !_reader.failed(); ++i)
    {
        const std::string path = engine::JsonReader::Index("storyLevels", i);
        const engine::JsonNode& node = story[i];
        if (!_reader.Object(node, path,
                            {"modeType", "levelId", "sceneIndex", "levelNameTxt", "levelLocationTxt",
                             "levelTaskDescriptionTxt", "leftLevelSprite", "rightLevelSprite"}))
        {
            break;
        }
        StoryLevelData level;
        const int themed = _reader.Choice(node, path, "modeType", ThemedModeNames());
        // "HouseMode" is choice 1 and so becomes the mode one after VehicleMode. The max keeps a
        // negative choice from turning into a mode before VehicleMode.
        level.modeType = static_cast<ModeType>(static_cast<int>(ModeType::VehicleMode) + std::max(themed, 0));
        ReadLevelCommon(node, path, _reader, level);
        // Has to follow ReadLevelCommon, which fills in sceneIndex.
        scenes.Claim(node, path, level.sceneIndex, _reader);
        manager.storyLevelsData.push_back(std::move(level));
    }

    const std::vector<engine::JsonNode>& challenge =
        _reader.Array(_root, "", "challengeLevels", 1, kMaxLevels);
    for (size_t i = 0; i < challenge.size() && !_reader.failed(); ++i)
    {
        const std::string path = engine::JsonReader::Index("challengeLevels", i);
        const engine::JsonNode& node = challenge[i];
        if (!_reader.Object(node, path,
                            {"levelId", "sceneIndex", "levelNameTxt", "levelLocationTxt",
                             "levelTaskDescriptionTxt", "leftLevelSprite", "rightLevelSprite", "totalTime"}))
        {
            break;
        }
        ChallengeLevelData level;
        ReadLevelCommon(node, path, _reader, level);
        scenes.Claim(node, path, level.sceneIndex, _reader);
        level.totalTime = _reader.Int(node, path, "totalTime", 1, kMaxChallengeSeconds);
        manager.challengeLevelsData.push_back(std::move(level));
    }

    // Modes are keyed by their ModeType name, so the table cannot fall out of order.
    const engine::JsonNode* modes =
        _reader.Field(_root, "", "modes", "expected an object with the five modes");
    if (modes && _reader.Object(*modes, "modes",
                                {"StoryMode", "ChallengeMode", "VehicleMode", "HouseMode", "AirFlyingMode"}))
    {
        // The count is final here, as the story list was read above. If that reading failed, the
        // count may be short, but the loop below then does not run.
        const int storyCount = static_cast<int>(manager.storyLevelsData.size());
        // Goes by enum value, not by the order in the file, so modesData[m] belongs to the
        // ModeType with value m.
        for (int m = 0; m < kModeTypeCount && !_reader.failed(); ++m)
        {
            const std::string& name = ModeNames()[static_cast<size_t>(m)];
            const std::string path = engine::JsonReader::Join("modes", name);
            const engine::JsonNode* mode = _reader.Field(*modes, "modes", name, "expected an object");
            if (!mode || !_reader.Object(*mode, path, {"modeName", "levelToUnlock"}))
            {
                break;
            }
            ModeData data;
            data.modeName = _reader.Text(*mode, path, "modeName", kNameText);
            // Story mode is where progress starts, so it cannot wait for progress itself.
            const int maxUnlock = m == static_cast<int>(ModeType::StoryMode) ? 0 : storyCount;
            // The bound is inclusive: with 12 story levels a mode may ask for 12, while 13 is
            // refused.
            data.levelToUnlock = _reader.Int(*mode, path, "levelToUnlock", 0, maxUnlock);
            manager.modesData.push_back(std::move(data));
        }
    }
    return manager;
}

LevelCatalogue LoadLevelCatalogue(const std::filesystem::path& _file)
{
    engine::ParsedJson parsed = engine::ParseJsonFile(_file);
    if (!parsed.root)
    {
        return {std::nullopt, parsed.error};
    }
    engine::JsonReader reader(_file.string());
    LevelManager manager = ReadLevelCatalogue(*parsed.root, reader);
    // A level list cut short by a failure must not get out, so the manager is dropped here and
    // only the error is returned.
    if (reader.failed())
    {
        return {std::nullopt, reader.error()};
    }
    return {std::move(manager), {}};
}

} // namespace jetwash
