/*
 * Pins the save codec from two sides: exact bytes for one player and one level, assembled with
 * NrbfBytes, and round trips that compare records after EncodeSaveFile and DecodeSaveFile. The
 * byte tests fix record order, object ids and spare list capacity, which a round trip alone would
 * not notice. Decoded reports a refusal or a wrong record type as a test failure. The last test
 * reads an encoded file as a raw graph, since sharing between lists is lost once it becomes a
 * record.
 */
#include "game/core/SaveGraphs.h"

#include "NrbfBytes.h"
#include "SaveSamples.h"
#include "engine/serialization/GraphReader.h"

#include <gtest/gtest.h>

#include <climits>

using namespace jetwash;

using testing_support::NrbfBytes;

namespace
{

const std::string kLibrary = "Jetwash, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string kIntList = "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, "
                             "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
const std::string kGunList = "System.Collections.Generic.List`1[[PurchasedGunData, " + kLibrary + "]]";

// A varint length prefix, for names of 128 bytes or more.
NrbfBytes& LongStr(NrbfBytes& _bytes, const std::string& _text)
{
    // Seven bits go out per byte, lowest first, and the high bit says another byte follows. A
    // length of 300 gives 0xAC, then 300 >> 7 = 2 gives 0x02. Below 128 the loop is skipped and
    // the single byte equals what Str writes.
    size_t length = _text.size();
    while (length >= 0x80)
    {
        _bytes.U8(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    _bytes.U8(static_cast<std::uint8_t>(length));
    _bytes.bytes.insert(_bytes.bytes.end(), _text.begin(), _text.end());
    return _bytes;
}

// EXPECT is used because ASSERT_* needs a function returning void. On a refusal or another record
// type the failure is already recorded, and a default T comes back so that the caller can go on
// without reading an empty optional.
template <typename T> T Decoded(const engine::Bytes& _bytes)
{
    const DecodedSave decoded = DecodeSaveFile(_bytes);
    EXPECT_TRUE(decoded.record) << decoded.error;
    EXPECT_TRUE(!decoded.record || std::holds_alternative<T>(*decoded.record));
    return decoded.record && std::holds_alternative<T>(*decoded.record) ? std::get<T>(*decoded.record) : T{};
}

} // namespace

// The new player's file, record by record, as BinaryFormatter lays it out.
TEST(SaveGraphs, NewPlayerFileMatchesHandComputedBytes)
{
    NrbfBytes expected;
    expected.Header().Library(2, kLibrary);
    expected.U8(5).I32(1).Str("PlayerDynamicData").I32(6);
    for (const char* name : {"coins", "tickets", "currentGunIndex", "completedStoryLevel",
                             "completedChallengeLevel", "purchasedGunData"})
    {
        expected.Str(name);
    }
    // Six type bytes come first: five primitives (0) and a system class (3). Then comes the detail
    // for each: 8 for every Int32, and the list's class name. The closing 2 is the library id of
    // PlayerDynamicData itself.
    expected.U8(0).U8(0).U8(0).U8(0).U8(0).U8(3).U8(8).U8(8).U8(8).U8(8).U8(8);
    LongStr(expected, kGunList).I32(2);
    expected.I32(100).I32(2).I32(0).I32(0).I32(0).U8(9).I32(3);
    // The list of guns: _items (capacity 4), _size 1, _version 1.
    LongStr(expected.U8(4).I32(3), kGunList).I32(3).Str("_items").Str("_size").Str("_version");
    expected.U8(4).U8(0).U8(0).Str("PurchasedGunData[]").I32(2).U8(8).U8(8);
    expected.U8(9).I32(4).I32(1).I32(1);
    expected.U8(7).I32(4).U8(0).I32(1).I32(4).U8(4).Str("PurchasedGunData").I32(2);
    // The array has 4 slots but one gun: a reference to object 5, then record 13 with a count of 3
    // fills the rest, 1 + 3 = 4.
    expected.U8(9).I32(5).U8(13).U8(3);
    expected.U8(5).I32(5).Str("PurchasedGunData").I32(3).Str("gunIndex").Str("selectedSkinIndex");
    expected.Str("purchasedSkinIndexes").U8(0).U8(0).U8(3).U8(8).U8(8);
    LongStr(expected, kIntList).I32(2);
    expected.I32(0).I32(0).U8(9).I32(6);
    LongStr(expected.U8(4).I32(6), kIntList).I32(3).Str("_items").Str("_size").Str("_version");
    expected.U8(7).U8(0).U8(0).U8(8).U8(8).U8(8);
    expected.U8(9).I32(7).I32(1).I32(1);
    // Primitive arrays have no null run, so all four slots are written: skin 0, which _size 1
    // counts, and three spare zeros.
    expected.U8(15).I32(7).I32(4).U8(8).I32(0).I32(0).I32(0).I32(0);
    expected.End();

    EXPECT_EQ(EncodeSaveFile(PlayerDynamicData()), expected.bytes);
}

TEST(SaveGraphs, LevelFileMatchesHandComputedBytes)
{
    GameData level;
    level.cleanedObjects = {true, false, true};
    level.playerPos = {1.0f, 2.0f, 3.0f};
    level.playerRot = {4.0f, 5.0f, 6.0f};
    level.isSit = true;

    NrbfBytes expected;
    expected.Header().Library(2, kLibrary);
    expected.U8(5)
        .I32(1)
        .Str("GameData")
        .I32(4)
        .Str("cleanedObjects")
        .Str("playerPos")
        .Str("playerRot")
        .Str("isSit");
    expected.U8(7).U8(4).U8(4).U8(0).U8(1).Str("Vector3").I32(2).Str("Vector3").I32(2).U8(1).I32(2);
    expected.U8(9).I32(3);
    // Vector3 is a value type, so it sits inside its owner where a class would leave a reference,
    // and its id is negative.
    expected.U8(5)
        .I32(-4)
        .Str("Vector3")
        .I32(3)
        .Str("x")
        .Str("y")
        .Str("z")
        .U8(0)
        .U8(0)
        .U8(0)
        .U8(11)
        .U8(11)
        .U8(11);
    expected.I32(2).F32(1.0f).F32(2.0f).F32(3.0f);
    // Record 1 takes its member names and types from object -4, so the second vector needs just
    // its own id -5 and three floats.
    expected.U8(1).I32(-5).I32(-4).F32(4.0f).F32(5.0f).F32(6.0f);
    expected.U8(1);
    expected.U8(15).I32(3).I32(3).U8(1).U8(1).U8(0).U8(1);
    expected.End();

    EXPECT_EQ(EncodeSaveFile(level), expected.bytes);
}

TEST(SaveGraphs, PlayerRoundTripKeepsGunsInOrderWithSkinsAndSelection)
{
    PlayerDynamicData player = testing_support::SamplePlayer();
    player.AddPurchasedGunSkin(5, 0); // skins stay in the order bought, not sorted
    player.SetSelectedSkinIndex(5, 1);
    player.SetTickets(-10); // in debt
    const auto back = Decoded<PlayerDynamicData>(EncodeSaveFile(player));
    EXPECT_EQ(back, player);
    EXPECT_EQ(
        back.GetPurchasedGunData(),
        (std::vector<PurchasedGunData>{{0, 0, {0}}, {5, 1, {1, 3, 0}}, {2, 0, {}}, {7, 2, {0, 1, 2, 3, 4}}}));
    EXPECT_EQ(back.GetSelectedSkinIndex(7), 2);
    EXPECT_EQ(back.GetTickets(), -3);

    EXPECT_EQ(Decoded<PlayerDynamicData>(EncodeSaveFile(PlayerDynamicData())), PlayerDynamicData());
}

TEST(SaveGraphs, RoundTripsExtremeValues)
{
    std::vector<PurchasedGunData> guns;
    for (int i = 0; i < 9; ++i) // past one doubling of the list's capacity
    {
        // Skin lists run from empty (i = 0) to 24 entries (i = 8), so lists of several capacities
        // pass through, and nine guns need 16 slots after 4 and 8.
        guns.push_back({INT_MAX - i, INT_MIN, std::vector<int>(static_cast<size_t>(i * 3), -i)});
    }
    const PlayerDynamicData player(INT_MIN, INT_MAX, -1, 0, INT_MAX, guns);
    EXPECT_EQ(Decoded<PlayerDynamicData>(EncodeSaveFile(player)), player);
    const PlayerDynamicData noGuns(1, 2, 3, 4, 5, {});
    EXPECT_EQ(Decoded<PlayerDynamicData>(EncodeSaveFile(noGuns)), noGuns);

    GameData level;
    level.cleanedObjects.assign(1000, false);
    level.cleanedObjects[999] = true;
    level.playerPos = {-0.0f, 1e-30f, 3.4e38f};
    level.playerRot = {-90.0f, 359.99f, 0.0f};
    EXPECT_EQ(Decoded<GameData>(EncodeSaveFile(level)), level);
    EXPECT_EQ(Decoded<GameData>(EncodeSaveFile(GameData())), GameData());
}

// The decoder reports what the file holds; the caller decides whether it wanted it.
TEST(SaveGraphs, LevelFileDecodesAsLevelWhateverTheCallerExpects)
{
    GameData level(3);
    const DecodedSave decoded = DecodeSaveFile(EncodeSaveFile(level));
    ASSERT_TRUE(decoded.record);
    EXPECT_TRUE(std::holds_alternative<GameData>(*decoded.record));
}

// Lists grown by Add have capacity 4, 8, ...; empty lists share one empty array, as .NET's do.
TEST(SaveGraphs, ListCapacitiesAndSharedEmptyArray)
{
    PlayerDynamicData player(0, 0, 0, 0, 0, {{1, 0, {}}, {2, 0, {}}, {3, 0, {1, 2, 3, 4, 5}}});
    engine::nrbf::ReadResult read = engine::nrbf::ReadGraph(EncodeSaveFile(player));
    ASSERT_TRUE(read.graph) << read.error;
    std::vector<engine::nrbf::NodeId> skinItems;
    std::vector<size_t> capacities;
    for (engine::nrbf::NodeId id = 0; id < read.graph->size(); ++id)
    {
        const auto* list = read.graph->Get<engine::nrbf::ClassNode>(id);
        if (list && list->layout->name == kIntList)
        {
            const auto& items = *engine::nrbf::FindMember(*list, "_items");
            skinItems.push_back(items.node);
            capacities.push_back(read.graph->Get<engine::nrbf::PrimitiveArrayNode>(items)->values.size());
        }
    }
    ASSERT_EQ(skinItems.size(), 3u);
    // Equal node ids mean one array object is shared, not two that look alike. The third list has
    // 5 skins, so its capacity doubled from 4 to 8.
    EXPECT_EQ(skinItems[0], skinItems[1]);
    EXPECT_EQ(capacities, (std::vector<size_t>{0, 0, 8}));
}
