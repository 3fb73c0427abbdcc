/*
 * Turns a save file into JSON and JSON back into a save file. Showing goes from bytes through
 * DecodeSaveFile to a variant record, which the matching RecordJson overload prints. Putting goes
 * the other way: text is parsed, the type field picks ReadPlayer or ReadLevelState, and one
 * JsonReader collects the failure that ends up in the message. The target is written last, after
 * the record has survived a trial decode and no game holds the data directory, so each earlier
 * exit leaves the old file as it was.
 */
#include "SaveCommand.h"

#include "ExitStatus.h"
#include "Runner.h"
#include "engine/platform/DirectoryLock.h"

#include "engine/json/JsonReader.h"
#include "engine/platform/Files.h"
#include "game/content/GameContent.h"
#include "game/core/PlayerRecordCheck.h"
#include "game/core/SaveGraphs.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <set>

namespace jetwash
{

namespace
{
using engine::JsonNode;
using engine::JsonReader;

// 4 << 20 is 4194304 bytes. The error text in ShowSaveFile spells out 4 MiB, and the one in
// PutSaveFile spells out 16 MiB for the limit below, so a changed number needs its message changed
// too.
constexpr size_t kMaxSaveFileBytes = 4u << 20;
constexpr size_t kMaxInputBytes = 16u << 20;
// The name of the input in messages.
const char* const kInputName = "input";
// Far beyond any place in a level; the game does arithmetic on these without checks.
constexpr double kMaxCoordinate = 1.0e6;

// A float as the shortest decimal that reads back as the same float ("1.1", not
// "1.10000002384").
JsonNode FloatJson(float _value)
{
    // JSON has no notation for infinity or NaN, so these leave as a default node instead of a
    // number.
    if (!std::isfinite(_value))
    {
        return JsonNode{};
    }
    // The shortest form of a float fits easily in 32 characters. to_chars writes no terminating
    // zero, which is why the string is built from the range up to end. Reading it back as a double
    // matters: widening the float directly would bring the extra digits back.
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof(text), _value);
    return JsonNode::Number(ec == std::errc() ? std::strtod(std::string(text, end).c_str(), nullptr)
                                              : _value);
}

JsonNode VectorJson(const engine::Vector3& _v)
{
    return JsonNode::Object().Add("x", FloatJson(_v.x)).Add("y", FloatJson(_v.y)).Add("z", FloatJson(_v.z));
}

// The keys written here must stay in step with the lists ReadPlayer passes to Fields, or the
// output of show could no longer be fed to put. The same holds for the GameData overload and
// ReadLevelState.
JsonNode RecordJson(const PlayerDynamicData& _record)
{
    JsonNode guns = JsonNode::Array();
    for (const PurchasedGunData& gun : _record.GetPurchasedGunData())
    {
        JsonNode skins = JsonNode::Array();
        for (const int skin : gun.purchasedSkinIndexes)
        {
            skins.Push(JsonNode::Integer(skin));
        }
        guns.Push(JsonNode::Object()
                      .Add("gunIndex", JsonNode::Integer(gun.gunIndex))
                      .Add("selectedSkinIndex", JsonNode::Integer(gun.selectedSkinIndex))
                      .Add("purchasedSkinIndexes", std::move(skins)));
    }
    return JsonNode::Object()
        .Add("type", JsonNode::String("PlayerDynamicData"))
        .Add("coins", JsonNode::Integer(_record.GetCoins()))
        .Add("tickets", JsonNode::Integer(_record.GetTickets()))
        .Add("currentGunIndex", JsonNode::Integer(_record.GetCurrentGunIndex()))
        .Add("completedStoryLevel", JsonNode::Integer(_record.GetCompletedStoryLevel()))
        .Add("completedChallengeLevel", JsonNode::Integer(_record.GetCompletedChallengeLevel()))
        .Add("purchasedGunData", std::move(guns));
}

JsonNode RecordJson(const GameData& _record)
{
    JsonNode cleaned = JsonNode::Array();
    for (const bool flag : _record.cleanedObjects)
    {
        cleaned.Push(JsonNode::Bool(flag));
    }
    return JsonNode::Object()
        .Add("type", JsonNode::String("GameData"))
        .Add("cleanedObjects", std::move(cleaned))
        .Add("playerPos", VectorJson(_record.playerPos))
        .Add("playerRot", VectorJson(_record.playerRot))
        .Add("isSit", JsonNode::Bool(_record.isSit));
}

// Every field of the input is required.
bool Fields(JsonReader& _in, const JsonNode& _node, const std::string& _path,
            std::initializer_list<std::string_view> _fields)
{
    if (!_in.Object(_node, _path, _fields))
    {
        return false;
    }
    // The result also reflects a failure recorded earlier on the same reader, so a true return
    // means that nothing has gone wrong so far, not just in this node.
    for (const std::string_view field : _fields)
    {
        _in.Field(_node, _path, std::string(field), "required");
    }
    return !_in.failed();
}

// Gives the zero vector when the key is missing or malformed, so the result counts only once the
// caller has checked failed(). The key doubles as the path, because both vectors sit at the top
// level of the record.
engine::Vector3 ReadVector(JsonReader& _in, const JsonNode& _object, const std::string& _key)
{
    const JsonNode* node = _in.Field(_object, "", _key, "expected an object of x, y and z");
    engine::Vector3 v{0.0f};
    if (node && Fields(_in, *node, _key, {"x", "y", "z"}))
    {
        // playerRot comes through here as well, so its components get the same limit of 1.0e6 as
        // positions.
        v.x = static_cast<float>(_in.Number(*node, _key, "x", kMaxCoordinate));
        v.y = static_cast<float>(_in.Number(*node, _key, "y", kMaxCoordinate));
        v.z = static_cast<float>(_in.Number(*node, _key, "z", kMaxCoordinate));
    }
    return v;
}

// Lines of the fields read, by path, for problems found once the whole record is known.
using FieldLines = std::map<std::string, int>;

// Works in two passes. The first reads the types, the structure and the duplicates, noting the
// line of each field; the second builds the record and has CheckPlayerRecord judge its values.
// Returns nothing after a failure, with the reason left in _in.
std::optional<SavedRecord> ReadPlayer(const JsonNode& _json, JsonReader& _in, const GameContent& _content)
{
    if (!Fields(_in, _json, "",
                {"type", "coins", "tickets", "currentGunIndex", "completedStoryLevel",
                 "completedChallengeLevel", "purchasedGunData"}))
    {
        return std::nullopt;
    }
    // The full int range is allowed here, so that this pass turns away only what does not fit an
    // int. Whether a value makes sense, such as a negative gun index, is left to
    // CheckPlayerRecord.
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    FieldLines lines;
    for (const auto& [key, value] : _json.members)
    {
        lines[key] = value.line;
    }
    const int coins = _in.Int(_json, "", "coins", kMin, kMax);
    const int tickets = _in.Int(_json, "", "tickets", kMin, kMax);
    const int currentGun = _in.Int(_json, "", "currentGunIndex", kMin, kMax);
    const int story = _in.Int(_json, "", "completedStoryLevel", kMin, kMax);
    const int challenge = _in.Int(_json, "", "completedChallengeLevel", kMin, kMax);
    std::vector<PurchasedGunData> guns;
    std::set<int> gunIndexes;
    const std::vector<JsonNode>& entries = _in.Array(_json, "", "purchasedGunData", 0);
    for (size_t i = 0; i < entries.size() && !_in.failed(); ++i)
    {
        const std::string path = JsonReader::Index("purchasedGunData", i);
        const JsonNode& entry = entries[i];
        if (!Fields(_in, entry, path, {"gunIndex", "selectedSkinIndex", "purchasedSkinIndexes"}))
        {
            break;
        }
        for (const auto& [key, value] : entry.members)
        {
            // Keyed by the full path, since the same key occurs in every gun entry. The spelling
            // has to match the field names in the problems from CheckPlayerRecord, which are
            // looked up in this map below.
            lines[JsonReader::Join(path, key)] = value.line;
        }
        PurchasedGunData gun;
        gun.gunIndex = _in.Int(entry, path, "gunIndex", kMin, kMax);
        gun.selectedSkinIndex = _in.Int(entry, path, "selectedSkinIndex", kMin, kMax);
        // insert reports false in second when the index is already in the set, so guns 0, 2, 0
        // fail at the third entry. After a failed read the number means nothing, hence the test of
        // failed() first.
        if (!_in.failed() && !gunIndexes.insert(gun.gunIndex).second)
        {
            // Fields has already required gunIndex for this entry, so Member is dereferenced
            // without a check.
            _in.Fail(*entry.Member("gunIndex"), path + ".gunIndex",
                     "gun " + std::to_string(gun.gunIndex) + " is listed twice");
        }
        std::set<int> skins;
        const std::string skinsPath = path + ".purchasedSkinIndexes";
        const std::vector<JsonNode>& skinList = _in.Array(entry, path, "purchasedSkinIndexes", 0);
        for (size_t s = 0; s < skinList.size() && !_in.failed(); ++s)
        {
            const std::string skinPath = JsonReader::Index(skinsPath, s);
            lines[skinPath] = skinList[s].line;
            const int skin = _in.IntValue(skinList[s], skinPath, kMin, kMax);
            if (!_in.failed() && !skins.insert(skin).second)
            {
                _in.Fail(skinList[s], skinPath, "skin " + std::to_string(skin) + " is listed twice");
            }
            gun.purchasedSkinIndexes.push_back(skin);
        }
        guns.push_back(std::move(gun));
    }
    // Both loops stop at the first failure and may leave a half-filled gun in the list. This exit
    // keeps such a list from becoming a record.
    if (_in.failed())
    {
        return std::nullopt;
    }
    // Only values the game can use: the same check the game applies when it loads the record.
    const PlayerDynamicData record(coins, tickets, currentGun, story, challenge, std::move(guns));
    const CheckedRecord checked = CheckPlayerRecord(record, _content.guns, _content.levelManager);
    // The game's check also yields a corrected record, but put refuses the input rather than
    // quietly storing something other than what was typed.
    if (!checked.problems.empty())
    {
        const RecordProblem& first = checked.problems.front();
        JsonNode at;
        const auto line = lines.find(first.field);
        // The problem carries only a field name, so a bare node is made up to hold the line for
        // the message. A field that was not noted falls back to the line of the whole record.
        at.line = line != lines.end() ? line->second : _json.line;
        _in.Fail(at, first.field, first.what);
        return std::nullopt;
    }
    return record;
}

// Needs no catalogues, unlike ReadPlayer: the flags keep their order and are not compared with any
// level here.
std::optional<SavedRecord> ReadLevelState(const JsonNode& _json, JsonReader& _in)
{
    if (!Fields(_in, _json, "", {"type", "cleanedObjects", "playerPos", "playerRot", "isSit"}))
    {
        return std::nullopt;
    }
    GameData state;
    const std::vector<JsonNode>& flags = _in.Array(_json, "", "cleanedObjects", 0);
    for (size_t i = 0; i < flags.size() && !_in.failed(); ++i)
    {
        state.cleanedObjects.push_back(_in.BoolValue(flags[i], JsonReader::Index("cleanedObjects", i)));
    }
    state.playerPos = ReadVector(_in, _json, "playerPos");
    state.playerRot = ReadVector(_in, _json, "playerRot");
    state.isSit = _in.Bool(_json, "", "isSit");
    if (_in.failed())
    {
        return std::nullopt;
    }
    return state;
}
} // namespace

int ShowSaveFile(const std::string& _file, std::ostream& _out, std::ostream& _err)
{
    std::error_code ec;
    // The overloads taking an error code do not throw, so a path that cannot be examined ends in
    // the message below. The second query only chooses its wording.
    if (!std::filesystem::is_regular_file(_file, ec))
    {
        _err << "cannot read " << _file << ": "
             << (std::filesystem::exists(_file, ec) ? "not a regular file" : "no such file") << "\n";
        return kExitFailed;
    }
    const std::optional<engine::Bytes> bytes = engine::ReadFileBytes(_file, kMaxSaveFileBytes);
    if (!bytes)
    {
        _err << "cannot read " << _file << ": the file cannot be opened or is larger than 4 MiB\n";
        return kExitFailed;
    }
    const DecodedSave decoded = DecodeSaveFile(*bytes);
    if (!decoded.record)
    {
        _err << "cannot read " << _file << ": " << decoded.error << "\n";
        return kExitFailed;
    }
    // The generic lambda lets overload resolution pick the RecordJson for whichever type the
    // variant holds, so a new record type needs its own overload to compile.
    const JsonNode json =
        std::visit([](const auto& _record) { return RecordJson(_record); }, *decoded.record);
    _out << engine::WriteJson(json) << "\n";
    return kExitOk;
}

int PutSaveFile(const std::string& _file, std::istream& _in, std::ostream& _err,
                const std::string& _contentDir)
{
    std::string text;
    char buffer[1 << 16];
    // The last read usually comes up short and turns the stream false, though it did deliver
    // bytes, so gcount is tested too. With 70000 bytes of input the first read gives 65536, the
    // second fails with 4464 that are still appended, and the third gives 0 and ends the loop.
    while (_in.read(buffer, sizeof(buffer)) || _in.gcount() > 0)
    {
        text.append(buffer, static_cast<size_t>(_in.gcount()));
        // Tested on each chunk, so an endless input is cut off at most one buffer beyond the
        // limit.
        if (text.size() > kMaxInputBytes)
        {
            _err << "cannot put " << _file << ": the input is larger than 16 MiB\n";
            return kExitFailed;
        }
    }
    const engine::ParsedJson parsed = engine::ParseJson(text, kInputName);
    if (!parsed.root)
    {
        _err << "cannot put " << _file << ": " << parsed.error << "\n";
        return kExitFailed;
    }
    const JsonNode& json = *parsed.root;
    JsonReader reader(kInputName);
    std::optional<SavedRecord> record;
    // Stays -1 when the root is not an object. No branch below then runs, and record stays empty
    // for the shared error exit.
    int type = -1;
    if (json.kind == JsonNode::Kind::Object)
    {
        // The result is the position in this list, and the branches below compare with 0 and 1, so
        // the order of the names matters.
        type = reader.Choice(json, "", "type", {"PlayerDynamicData", "GameData"});
    }
    else
    {
        reader.Fail(json, "", "expected an object");
    }
    if (type == 0)
    {
        // Gun, skin and level indexes mean something only against the catalogues the game loads.
        const LoadedContent content = LoadGameContent(
            _contentDir.empty() ? DefaultContentDirectory() : std::filesystem::path(_contentDir));
        // This failure concerns the content directory and not the input, so it is reported with
        // the loader's own message instead of the reader's.
        if (!content.content)
        {
            _err << "cannot put " << _file << ": " << content.error << "\n";
            return kExitFailed;
        }
        record = ReadPlayer(json, reader, *content.content);
    }
    else if (type == 1)
    {
        record = ReadLevelState(json, reader);
    }
    // The one exit for a wrong root, an unknown type and a bad field alike; the reader holds the
    // reason in each case.
    if (!record)
    {
        _err << "cannot put " << _file << ": " << reader.error() << "\n";
        return kExitFailed;
    }
    // Only a file the game can read back is written: the reader's limits hold for it too.
    const engine::Bytes bytes = EncodeSaveFile(*record);
    const DecodedSave check = DecodeSaveFile(bytes);
    if (bytes.empty() || !check.record)
    {
        _err << "cannot put " << _file << ": the record is too large for a save file (" << check.error
             << ")\n";
        return kExitFailed;
    }
    // A running game would write its own record over this one when it quits. Saves sit one
    // directory below the data directory; either may be the one meant.
    const std::filesystem::path directory = std::filesystem::absolute(_file).parent_path();
    // For /d/saves/a the directories tried are /d/saves and then /d. The path is made absolute
    // first because a bare file name has an empty parent. Only Busy stops the command; any other
    // state lets it go on.
    for (const std::filesystem::path& data : {directory, directory.parent_path()})
    {
        if (engine::DirectoryLock::TakeIfPresent(data).state() == engine::DirectoryLock::State::Busy)
        {
            _err << "cannot put " << _file << ": a game is running on the data directory " << data.string()
                 << "; quit it first\n";
            return kExitDataDirectoryInUse;
        }
    }
    // Comes after all the checks, so a refused record or a running game never costs the player the
    // existing save.
    const engine::FileResult written = engine::WriteFileAtomically(_file, bytes);
    if (!written.ok)
    {
        _err << "cannot put " << _file << ": " << written.error << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace jetwash
