#include "SaveCommand.h"

#include "engine/platform/Files.h"
#include "game/core/SaveGraphs.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <set>

namespace jetwash
{

namespace
{
using Json = nlohmann::ordered_json;

constexpr size_t kMaxSaveFileBytes = 4u << 20;
constexpr size_t kMaxInputBytes = 16u << 20;

// A float as the shortest decimal that reads back as the same float ("1.1", not
// "1.10000002384").
Json FloatJson(float _value)
{
    if (!std::isfinite(_value))
    {
        return nullptr;
    }
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof(text), _value);
    return ec == std::errc() ? Json(std::strtod(std::string(text, end).c_str(), nullptr)) : Json(_value);
}

Json VectorJson(const engine::Vector3& _v)
{
    return Json{{"x", FloatJson(_v.x)}, {"y", FloatJson(_v.y)}, {"z", FloatJson(_v.z)}};
}

Json RecordJson(const PlayerDynamicData& _record)
{
    Json guns = Json::array();
    for (const PurchasedGunData& gun : _record.GetPurchasedGunData())
    {
        guns.push_back(Json{{"gunIndex", gun.gunIndex},
                            {"selectedSkinIndex", gun.selectedSkinIndex},
                            {"purchasedSkinIndexes", gun.purchasedSkinIndexes}});
    }
    return Json{{"type", "PlayerDynamicData"},
                {"coins", _record.GetCoins()},
                {"tickets", _record.GetTickets()},
                {"currentGunIndex", _record.GetCurrentGunIndex()},
                {"completedStoryLevel", _record.GetCompletedStoryLevel()},
                {"completedChallengeLevel", _record.GetCompletedChallengeLevel()},
                {"purchasedGunData", guns}};
}

Json RecordJson(const GameData& _record)
{
    Json cleaned = Json::array();
    for (const bool flag : _record.cleanedObjects)
    {
        cleaned.push_back(flag);
    }
    return Json{{"type", "GameData"},
                {"cleanedObjects", cleaned},
                {"playerPos", VectorJson(_record.playerPos)},
                {"playerRot", VectorJson(_record.playerRot)},
                {"isSit", _record.isSit}};
}

// Reading the JSON back: the first problem ends the read, named by its field path.
class InputReader
{
public:
    bool failed() const { return !problem.empty(); }
    const std::string& error() const { return problem; }

    void Fail(const std::string& _path, const std::string& _what)
    {
        if (problem.empty())
        {
            problem = (_path.empty() ? "" : _path + ": ") + _what;
        }
    }

    bool Object(const Json& _value, const std::string& _path, const std::set<std::string>& _fields)
    {
        if (failed())
        {
            return false;
        }
        if (!_value.is_object())
        {
            Fail(_path, "expected an object");
            return false;
        }
        for (const auto& [key, member] : _value.items())
        {
            if (!_fields.count(key))
            {
                Fail(Join(_path, key), "unknown field");
                return false;
            }
        }
        for (const std::string& field : _fields)
        {
            if (!_value.contains(field))
            {
                Fail(Join(_path, field), "missing");
                return false;
            }
        }
        return true;
    }

    int Int(const Json& _value, const std::string& _path)
    {
        if (failed())
        {
            return 0;
        }
        if (!_value.is_number_integer() || _value.get<std::int64_t>() < std::numeric_limits<int>::min() ||
            (_value.is_number_unsigned() ? _value.get<std::uint64_t>() > std::numeric_limits<int>::max()
                                         : _value.get<std::int64_t>() > std::numeric_limits<int>::max()))
        {
            Fail(_path, "expected a 32-bit integer");
            return 0;
        }
        return _value.get<int>();
    }

    bool Bool(const Json& _value, const std::string& _path)
    {
        if (!failed() && !_value.is_boolean())
        {
            Fail(_path, "expected true or false");
        }
        return !failed() && _value.get<bool>();
    }

    float Float(const Json& _value, const std::string& _path)
    {
        if (failed())
        {
            return 0.0f;
        }
        const double value = _value.is_number() ? _value.get<double>() : std::nan("");
        if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        {
            Fail(_path, "expected a number");
            return 0.0f;
        }
        return static_cast<float>(value);
    }

    const Json& Array(const Json& _value, const std::string& _path)
    {
        static const Json empty = Json::array();
        if (failed())
        {
            return empty;
        }
        if (!_value.is_array())
        {
            Fail(_path, "expected an array");
            return empty;
        }
        return _value;
    }

    engine::Vector3 Vector(const Json& _value, const std::string& _path)
    {
        engine::Vector3 v{0.0f};
        if (Object(_value, _path, {"x", "y", "z"}))
        {
            v.x = Float(_value["x"], Join(_path, "x"));
            v.y = Float(_value["y"], Join(_path, "y"));
            v.z = Float(_value["z"], Join(_path, "z"));
        }
        return v;
    }

    static std::string Join(const std::string& _path, const std::string& _key)
    {
        return _path.empty() ? _key : _path + "." + _key;
    }
    static std::string Index(const std::string& _path, size_t _index)
    {
        return _path + "[" + std::to_string(_index) + "]";
    }

private:
    std::string problem;
};

std::optional<SavedRecord> ReadPlayer(const Json& _json, InputReader& _in)
{
    if (!_in.Object(_json, "",
                    {"type", "coins", "tickets", "currentGunIndex", "completedStoryLevel",
                     "completedChallengeLevel", "purchasedGunData"}))
    {
        return std::nullopt;
    }
    const int coins = _in.Int(_json["coins"], "coins");
    const int tickets = _in.Int(_json["tickets"], "tickets");
    const int currentGun = _in.Int(_json["currentGunIndex"], "currentGunIndex");
    const int story = _in.Int(_json["completedStoryLevel"], "completedStoryLevel");
    const int challenge = _in.Int(_json["completedChallengeLevel"], "completedChallengeLevel");
    std::vector<PurchasedGunData> guns;
    std::set<int> gunIndexes;
    const Json& entries = _in.Array(_json["purchasedGunData"], "purchasedGunData");
    for (size_t i = 0; i < entries.size() && !_in.failed(); ++i)
    {
        const std::string path = InputReader::Index("purchasedGunData", i);
        if (!_in.Object(entries[i], path, {"gunIndex", "selectedSkinIndex", "purchasedSkinIndexes"}))
        {
            break;
        }
        PurchasedGunData gun;
        gun.gunIndex = _in.Int(entries[i]["gunIndex"], path + ".gunIndex");
        gun.selectedSkinIndex = _in.Int(entries[i]["selectedSkinIndex"], path + ".selectedSkinIndex");
        if (!_in.failed() && !gunIndexes.insert(gun.gunIndex).second)
        {
            _in.Fail(path + ".gunIndex", "gun " + std::to_string(gun.gunIndex) + " is listed twice");
        }
        std::set<int> skins;
        const Json& skinList = _in.Array(entries[i]["purchasedSkinIndexes"], path + ".purchasedSkinIndexes");
        for (size_t s = 0; s < skinList.size() && !_in.failed(); ++s)
        {
            const std::string skinPath = InputReader::Index(path + ".purchasedSkinIndexes", s);
            const int skin = _in.Int(skinList[s], skinPath);
            if (!_in.failed() && !skins.insert(skin).second)
            {
                _in.Fail(skinPath, "skin " + std::to_string(skin) + " is listed twice");
            }
            gun.purchasedSkinIndexes.push_back(skin);
        }
        guns.push_back(std::move(gun));
    }
    if (_in.failed())
    {
        return std::nullopt;
    }
    return PlayerDynamicData(coins, tickets, currentGun, story, challenge, std::move(guns));
}

std::optional<SavedRecord> ReadLevelState(const Json& _json, InputReader& _in)
{
    if (!_in.Object(_json, "", {"type", "cleanedObjects", "playerPos", "playerRot", "isSit"}))
    {
        return std::nullopt;
    }
    GameData state;
    const Json& flags = _in.Array(_json["cleanedObjects"], "cleanedObjects");
    for (size_t i = 0; i < flags.size() && !_in.failed(); ++i)
    {
        state.cleanedObjects.push_back(_in.Bool(flags[i], InputReader::Index("cleanedObjects", i)));
    }
    state.playerPos = _in.Vector(_json["playerPos"], "playerPos");
    state.playerRot = _in.Vector(_json["playerRot"], "playerRot");
    state.isSit = _in.Bool(_json["isSit"], "isSit");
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
    if (!std::filesystem::is_regular_file(_file, ec))
    {
        _err << "cannot read " << _file << ": "
             << (std::filesystem::exists(_file, ec) ? "not a regular file" : "no such file") << "\n";
        return 1;
    }
    const std::optional<engine::Bytes> bytes = engine::ReadFileBytes(_file, kMaxSaveFileBytes);
    if (!bytes)
    {
        _err << "cannot read " << _file << ": the file cannot be opened or is larger than 4 MiB\n";
        return 1;
    }
    const DecodedSave decoded = DecodeSaveFile(*bytes);
    if (!decoded.record)
    {
        _err << "cannot read " << _file << ": " << decoded.error << "\n";
        return 1;
    }
    const Json json = std::visit([](const auto& _record) { return RecordJson(_record); }, *decoded.record);
    _out << json.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    return 0;
}

int PutSaveFile(const std::string& _file, std::istream& _in, std::ostream& _err)
{
    std::string text;
    char buffer[1 << 16];
    while (_in.read(buffer, sizeof(buffer)) || _in.gcount() > 0)
    {
        text.append(buffer, static_cast<size_t>(_in.gcount()));
        if (text.size() > kMaxInputBytes)
        {
            _err << "cannot put " << _file << ": the input is larger than 16 MiB\n";
            return 1;
        }
    }
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded())
    {
        _err << "cannot put " << _file << ": the input is not JSON\n";
        return 1;
    }
    InputReader reader;
    std::optional<SavedRecord> record;
    const std::string type = json.is_object() && json.contains("type") && json["type"].is_string()
                                 ? json["type"].get<std::string>()
                                 : std::string();
    if (type == "PlayerDynamicData")
    {
        record = ReadPlayer(json, reader);
    }
    else if (type == "GameData")
    {
        record = ReadLevelState(json, reader);
    }
    else
    {
        reader.Fail("type", "expected \"PlayerDynamicData\" or \"GameData\"");
    }
    if (!record)
    {
        _err << "cannot put " << _file << ": " << reader.error() << "\n";
        return 1;
    }
    // Only a file the game can read back is written: the reader's limits hold for it too.
    const engine::Bytes bytes = EncodeSaveFile(*record);
    const DecodedSave check = DecodeSaveFile(bytes);
    if (bytes.empty() || !check.record)
    {
        _err << "cannot put " << _file << ": the record is too large for a save file (" << check.error
             << ")\n";
        return 1;
    }
    const engine::FileResult written = engine::WriteFileAtomically(_file, bytes);
    if (!written.ok)
    {
        _err << "cannot put " << _file << ": " << written.error << "\n";
        return 1;
    }
    return 0;
}

} // namespace jetwash
