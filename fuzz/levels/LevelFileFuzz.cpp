// libFuzzer target for level files: every input is parsed by the JSON reader and read as a level.
// Besides crashes, leaks and hangs, it stops on broken promises: a refusal without
// "file:line: " in front, or a level accepted with something the game cannot use (no object to
// clean, two objects of one name, an object tougher than the level, a share of 0, a mask size
// that is no power of two, a cut-scene going back in time) or whose models come out empty,
// oversized or outside the unit square of texture coordinates.

#include "engine/json/JsonNode.h"
#include "engine/json/JsonReader.h"
#include "game/content/DirtMaskRecipes.h"
#include "game/content/LevelFile.h"

#include "fuzz/support/FuzzSupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

using namespace jetwash;

namespace
{

const char* const kName = "level.json";

[[noreturn]] void Broken(const std::string& _what)
{
    fuzz_support::Broken("fuzz_level_files", _what);
}

void CheckMessage(const std::string& _error)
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
        Broken("refused without file and line: " + _error);
    }
}

void CheckModel(const PlacedModel& _model)
{
    const BuiltModel built = BuildModel(_model.recipe, _model.parameters);
    if (built.mesh.triangleCount() == 0 || built.mesh.triangleCount() > 5000)
    {
        Broken("an accepted model builds " + std::to_string(built.mesh.triangleCount()) + " triangles");
    }
    for (const engine::Vector2& uv : built.mesh.uvs)
    {
        if (!(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f))
        {
            Broken("an accepted model has texture coordinates outside the unit square");
        }
    }
}

void CheckClip(const CameraClip& _clip)
{
    if (_clip.keys.size() < 2 || _clip.keys.front().time != 0.0f || _clip.endTime < _clip.keys.back().time)
    {
        Broken("a cut-scene without a start, or ending before its last key, was accepted");
    }
    for (size_t i = 1; i < _clip.keys.size(); ++i)
    {
        if (!(_clip.keys[i].time > _clip.keys[i - 1].time))
        {
            Broken("a cut-scene going back in time was accepted");
        }
    }
}

void CheckLevel(const LevelFile& _level)
{
    if (_level.cleanableObjects.empty() || _level.sceneIndex < 1)
    {
        Broken("a level without objects or with the menu's scene was accepted");
    }
    std::set<std::string> names;
    for (const EnvironmentPiece& piece : _level.environment.pieces)
    {
        names.insert(piece.sceneObjectName);
        CheckModel(piece.model);
    }
    for (const CleanableObjectSpec& object : _level.cleanableObjects)
    {
        names.insert(object.sceneObjectName);
        if (object.stainLevel < 1 || object.stainLevel > _level.sceneStainLevel ||
            !(object.requiredCleanPercentage > 0.0f && object.requiredCleanPercentage <= 1.0f) ||
            !IsMaskSize(object.dirtMask.size) || !IsDirtMaskRecipe(object.dirtMask.recipe) ||
            object.ovalWidth < 1 || object.ovalHeight < 1)
        {
            Broken("an object the game cannot clean was accepted: " + object.sceneObjectName);
        }
        CheckModel(object.model);
    }
    if (names.size() != _level.environment.pieces.size() + _level.cleanableObjects.size())
    {
        Broken("two scene objects of one name were accepted");
    }
    CheckClip(_level.startCutScene);
    CheckClip(_level.endCutScene);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* _data, size_t _size)
{
    const std::string text(reinterpret_cast<const char*>(_data), _size);
    const engine::ParsedJson parsed = engine::ParseJson(text, kName);
    if (!parsed.root)
    {
        CheckMessage(parsed.error);
        return 0;
    }
    engine::JsonReader reader(kName);
    const LevelFile level = ReadLevelFile(*parsed.root, reader);
    if (reader.failed())
    {
        CheckMessage(reader.error());
        return 0;
    }
    CheckLevel(level);
    return 0;
}
