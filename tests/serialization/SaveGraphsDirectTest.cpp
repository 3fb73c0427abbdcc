// The direct codec is held to the graph path on the same files: the same bytes out, and for
// any file either the same record as the graph reader or a refusal to judge (then the graph
// reader decides, with its reasons).

#include "game/core/SaveGraphsDirect.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace jetwash;

namespace
{

PlayerDynamicData PlayerWithGuns(int _guns, int _skinsEach)
{
    std::vector<PurchasedGunData> guns;
    for (int g = 0; g < _guns; ++g)
    {
        const int skins = _skinsEach < 0 ? g % 6 : _skinsEach; // negative: 0, 1, ..., 5, 0, ...
        std::vector<int> owned;
        for (int s = 0; s < skins; ++s)
        {
            owned.push_back(s * 7 - 3);
        }
        guns.push_back({g + 1, skins > 0 ? skins - 1 : 0, std::move(owned)});
    }
    return PlayerDynamicData(1234 * _guns, -_guns, _guns, 17, 3, std::move(guns));
}

GameData LevelOf(size_t _objects, engine::Vector3 _position, bool _sit)
{
    GameData level;
    for (size_t i = 0; i < _objects; ++i)
    {
        level.cleanedObjects.push_back(i % 3 == 1);
    }
    level.playerPos = _position;
    level.playerRot = {-_position.y, 359.5f, _position.x};
    level.isSit = _sit;
    return level;
}

std::vector<std::pair<std::string, SavedRecord>> VariedRecords()
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    std::vector<std::pair<std::string, SavedRecord>> records = {
        {"new player", PlayerDynamicData()},
        {"no guns", PlayerDynamicData(1, 2, 3, 4, 5, {})},
        {"extreme values", PlayerDynamicData(INT_MIN, INT_MAX, -1, 0, INT_MAX,
                                             {{INT_MAX, INT_MIN, {INT_MIN, INT_MAX}}, {-1, -2, {}}})},
        {"guns without skins", PlayerWithGuns(3, 0)},
        {"skins past a doubling", PlayerWithGuns(2, 9)},
        {"mixed skins", PlayerWithGuns(13, -1)},
        // Spare room of more than 255 slots: a long null run.
        {"513 guns", PlayerWithGuns(513, -1)},
        {"empty level", GameData()},
        {"fresh level", GameData(40)},
        {"level with odd floats", LevelOf(7, {-0.0f, kNaN, kInf}, true)},
        {"big level", LevelOf(3000, {1e-30f, -3.4e38f, 12.5f}, false)},
    };
    for (int guns = 1; guns <= 9; ++guns)
    {
        records.emplace_back(std::to_string(guns) + " guns", PlayerWithGuns(guns, guns % 5));
    }
    return records;
}

// What the graph path makes of the file, and a check that the direct decoder agrees with it:
// the same record when it decodes the file at all, and the same answer from DecodeSaveFile.
DecodedSave CheckAgreement(const engine::Bytes& _bytes, const std::string& _what)
{
    const DecodedSave graph = DecodeSaveFileViaGraph(_bytes);
    const std::optional<SavedRecord> direct = DecodeSaveFileDirect(_bytes);
    if (direct)
    {
        EXPECT_TRUE(graph.record) << _what
                                  << ": decoded directly, refused by the graph reader: " << graph.error;
        // Bytes, not records: NaN is not equal to itself.
        if (graph.record)
        {
            EXPECT_EQ(EncodeSaveFileViaGraph(*direct), EncodeSaveFileViaGraph(*graph.record)) << _what;
        }
    }
    const DecodedSave used = DecodeSaveFile(_bytes);
    EXPECT_EQ(used.record.has_value(), graph.record.has_value()) << _what;
    EXPECT_EQ(used.error, graph.error) << _what;
    if (used.record && graph.record)
    {
        EXPECT_EQ(EncodeSaveFileViaGraph(*used.record), EncodeSaveFileViaGraph(*graph.record)) << _what;
    }
    return graph;
}

} // namespace

TEST(SaveGraphsDirect, WritesTheGraphWritersBytes)
{
    for (const auto& [name, record] : VariedRecords())
    {
        EXPECT_EQ(EncodeSaveFileDirect(record), EncodeSaveFileViaGraph(record)) << name;
    }
}

TEST(SaveGraphsDirect, ReadsWhatItWritesAsTheGraphReaderDoes)
{
    for (const auto& [name, record] : VariedRecords())
    {
        const engine::Bytes bytes = EncodeSaveFileViaGraph(record);
        const std::optional<SavedRecord> direct = DecodeSaveFileDirect(bytes);
        ASSERT_TRUE(direct) << name << " is not read directly";
        EXPECT_EQ(EncodeSaveFileViaGraph(*direct), bytes) << name;
        CheckAgreement(bytes, name);
    }
}

// Every byte of a few files changed a few ways, every truncation and a byte more: wherever the
// direct decoder gives a record, it is the graph reader's.
TEST(SaveGraphsDirect, AgreesWithTheGraphReaderOnEveryNearbyFile)
{
    const SavedRecord files[] = {PlayerWithGuns(3, -1), PlayerWithGuns(1, 5),
                                 PlayerDynamicData(1, 2, 3, 4, 5, {}), LevelOf(5, {1.0f, 2.0f, 3.0f}, true),
                                 GameData()};
    for (const SavedRecord& record : files)
    {
        const engine::Bytes whole = EncodeSaveFileViaGraph(record);
        int accepted = 0;
        for (size_t at = 0; at < whole.size(); ++at)
        {
            for (const std::uint8_t change : {0x01, 0x02, 0x80, 0xff})
            {
                engine::Bytes bytes = whole;
                bytes[at] ^= change;
                accepted +=
                    CheckAgreement(bytes, "byte " + std::to_string(at) + " ^ " + std::to_string(change))
                        .record.has_value();
            }
            CheckAgreement(engine::Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(at)),
                           "first " + std::to_string(at) + " bytes");
            engine::Bytes longer = whole;
            longer.insert(longer.begin() + static_cast<std::ptrdiff_t>(at), 0x00);
            CheckAgreement(longer, "a zero before byte " + std::to_string(at));
        }
        EXPECT_GT(accepted, 0); // changed values still load: the check saw both answers
    }
}
