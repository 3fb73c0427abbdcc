// libFuzzer target for the designer content: every input is parsed by the JSON reader and
// read as a gun catalogue and as a level catalogue. Besides crashes, leaks and hangs, it stops
// on broken promises: a refusal without "file:line: " in front, an accepted document that does
// not read back the same once written, or a catalogue accepted with a value the game cannot
// use (sums of prices past an int, a scene index that would overflow, an unreachable mode).

#include "engine/json/JsonNode.h"
#include "engine/json/JsonReader.h"
#include "game/content/GunCatalogueLoader.h"
#include "game/content/LevelCatalogueLoader.h"

#include "fuzz/support/FuzzSupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>

using namespace jetwash;

namespace
{

const char* const kName = "content.json";

[[noreturn]] void Broken(const std::string& _what)
{
    fuzz_support::Broken("fuzz_content", _what);
}

// "content.json:<line>: <what>"
void CheckMessage(const std::string& _error, const char* _stage)
{
    const std::string prefix = std::string(kName) + ":";
    size_t at = prefix.size();
    while (at < _error.size() && _error[at] >= '0' && _error[at] <= '9')
    {
        ++at;
    }
    if (_error.rfind(prefix, 0) != 0 || at == prefix.size() || _error.compare(at, 2, ": ") != 0 ||
        _error.size() == at + 2)
    {
        Broken(std::string(_stage) + " refuses without file and line: " + _error);
    }
}

void CheckGuns(const engine::JsonNode& _root)
{
    engine::JsonReader reader(kName);
    const std::vector<GunData> guns = ReadGunCatalogue(_root, reader);
    if (reader.failed())
    {
        CheckMessage(reader.error(), "the gun loader");
        return;
    }
    if (guns.empty() || guns[0].gunPrice != 0)
    {
        Broken("a gun catalogue without a free first gun was accepted");
    }
    long long prices = 0;
    for (const GunData& gun : guns)
    {
        if (gun.gunSkins.empty() || gun.stainLevel < 1 || gun.stainLevel > 4)
        {
            Broken("a gun without skins or with a stain level out of range was accepted");
        }
        prices += gun.gunPrice;
        for (const GunSkin& skin : gun.gunSkins)
        {
            prices += skin.skinCoinsPrice;
        }
    }
    if (prices > std::numeric_limits<int>::max())
    {
        Broken("the catalogue's prices add up past an int");
    }
}

void CheckLevels(const engine::JsonNode& _root)
{
    engine::JsonReader reader(kName);
    const LevelManager levels = ReadLevelCatalogue(_root, reader);
    if (reader.failed())
    {
        CheckMessage(reader.error(), "the level loader");
        return;
    }
    std::set<int> scenes;
    for (const StoryLevelData& level : levels.storyLevelsData)
    {
        scenes.insert(level.sceneIndex);
    }
    for (const ChallengeLevelData& level : levels.challengeLevelsData)
    {
        scenes.insert(level.sceneIndex);
    }
    if (scenes.size() != levels.storyLevelsData.size() + levels.challengeLevelsData.size() ||
        scenes.empty() || *scenes.begin() < 1 || *scenes.rbegin() >= std::numeric_limits<int>::max() / 2)
    {
        Broken("levels sharing a scene, or with the menu's or an overflowing one, were accepted");
    }
    if (levels.modesData.size() != static_cast<size_t>(kModeTypeCount))
    {
        Broken("a catalogue without its five modes was accepted");
    }
    for (const ModeData& mode : levels.modesData)
    {
        if (mode.levelToUnlock < 0 || mode.levelToUnlock > static_cast<int>(levels.storyLevelsData.size()))
        {
            Broken("a mode that no progress unlocks was accepted");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* _data, size_t _size)
{
    const std::string text(reinterpret_cast<const char*>(_data), _size);
    const engine::ParsedJson parsed = engine::ParseJson(text, kName);
    if (!parsed.root)
    {
        CheckMessage(parsed.error, "the parser");
        return 0;
    }
    const std::string written = engine::WriteJson(*parsed.root);
    const engine::ParsedJson again = engine::ParseJson(written, kName);
    if (!again.root || engine::WriteJson(*again.root) != written)
    {
        Broken("an accepted document does not read back the same once written: " + again.error);
    }
    CheckGuns(*parsed.root);
    CheckLevels(*parsed.root);
    return 0;
}
