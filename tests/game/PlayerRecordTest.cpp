/*
 * Checks the rules of the player's record in memory and the starting state of a level, with no
 * scene or save file. The table of cases applies one or more operations to a new record, then
 * compares the whole list of owned guns and the coins, so a side effect on another gun fails too.
 * The record does not judge its values: coins may go negative and a skin that is not owned may be
 * selected. Despite their names, the setters for coins, tickets and completed levels add to the
 * value, while the one for the current gun assigns it.
 */
#include "game/core/GameData.h"
#include "game/core/PlayerDynamicData.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace jetwash;

namespace
{

using Guns = std::vector<PurchasedGunData>;

TEST(PlayerRecord, NewPlayerStartsWithTheStarterGun)
{
    const PlayerDynamicData record;
    EXPECT_EQ(record.GetCoins(), 100);
    EXPECT_EQ(record.GetTickets(), 2);
    EXPECT_EQ(record.GetCurrentGunIndex(), 0);
    EXPECT_EQ(record.GetCompletedStoryLevel(), 0);
    EXPECT_EQ(record.GetCompletedChallengeLevel(), 0);
    EXPECT_EQ(record.GetPurchasedGunData(), (Guns{{0, 0, {0}}}));
}

// The coins default to a new player's 100, so cases about guns need not mention them. The guns
// have to be listed in full, including the starter gun.
struct RecordCase
{
    const char* name;
    std::function<void(PlayerDynamicData&)> apply;
    Guns guns;
    int coins = 100;
};

class RecordOperations : public testing::TestWithParam<RecordCase>
{
};

TEST_P(RecordOperations, KeepTheRecordsInvariants)
{
    PlayerDynamicData record;
    GetParam().apply(record);
    EXPECT_EQ(record.GetPurchasedGunData(), GetParam().guns);
    EXPECT_EQ(record.GetCoins(), GetParam().coins);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordOperations,
    testing::Values(
        RecordCase{"SpendingAdds", [](PlayerDynamicData& _r) { _r.SetCoins(-30); }, {{0, 0, {0}}}, 70},
        RecordCase{"NoFloorOnCoins", [](PlayerDynamicData& _r) { _r.SetCoins(-130); }, {{0, 0, {0}}}, -30},
        RecordCase{"AddingAnOwnedGunDoesNothing",
                   [](PlayerDynamicData& _r)
                   {
                       // A gun added this way owns no skins, though its selected skin reads 0. The
                       // second call must neither add a second entry nor change the first.
                       _r.AddPurchasedGun(3);
                       _r.AddPurchasedGun(3);
                   },
                   {{0, 0, {0}}, {3, 0, {}}}},
        RecordCase{"SkinOfAGunNotOwnedAddsTheGunWithThatSkinOnly",
                   [](PlayerDynamicData& _r) { _r.AddPurchasedGunSkin(5, 2); },
                   {{0, 0, {0}}, {5, 2, {2}}}},
        RecordCase{"OwnedSkinIsSelectedNotAddedAgain",
                   [](PlayerDynamicData& _r) { _r.AddPurchasedGunSkin(0, 0); },
                   {{0, 0, {0}}}},
        RecordCase{"SkinsKeepTheirOrderAndTheLastOneIsSelected",
                   [](PlayerDynamicData& _r)
                   {
                       // Skin 1 is appended and selected. Adding skin 0, already owned, then moves
                       // only the selection, so the list stays 0, 1.
                       _r.AddPurchasedGunSkin(0, 1);
                       _r.AddPurchasedGunSkin(0, 0);
                   },
                   {{0, 0, {0, 1}}}},
        RecordCase{"SelectingOnAGunNotOwnedChangesNothing",
                   [](PlayerDynamicData& _r)
                   {
                       _r.SetSelectedSkinIndex(7, 2);
                       // Zero is also a real skin index, so this answer alone does not tell that
                       // the gun is missing. The comparison of the gun list shows that no entry
                       // was made.
                       EXPECT_EQ(_r.GetSelectedSkinIndex(7), 0);
                   },
                   {{0, 0, {0}}}},
        RecordCase{"SelectingASkinNotOwnedIsAllowed",
                   [](PlayerDynamicData& _r) { _r.SetSelectedSkinIndex(0, 4); },
                   {{0, 4, {0}}}},
        RecordCase{"RemovingTheSelectedSkinKeepsItSelected",
                   [](PlayerDynamicData& _r)
                   {
                       // Adding skin 2 also selects it. Removing it takes it out of the owned list
                       // only, and the selection still says 2.
                       _r.AddPurchasedGunSkin(0, 2);
                       _r.RemovePurchasedGunSkin(0, 2);
                   },
                   {{0, 2, {0}}}},
        RecordCase{"RemovingAGunKeepsTheOthersInOrder",
                   [](PlayerDynamicData& _r)
                   {
                       _r.AddPurchasedGun(3);
                       _r.AddPurchasedGun(1);
                       _r.RemovePurchasedGun(3);
                       // Gun 9 was never owned, so removing it has no effect.
                       _r.RemovePurchasedGun(9);
                   },
                   {{0, 0, {0}}, {1, 0, {}}}}),
    [](const testing::TestParamInfo<RecordCase>& _info) { return std::string(_info.param.name); });

TEST(PlayerRecord, CountersAddAndTheGunInUseIsAssigned)
{
    PlayerDynamicData record;
    record.SetTickets(3);
    record.SetCompletedStoryLevel(2);
    record.SetCompletedStoryLevel(1);
    record.SetCompletedChallengeLevel(4);
    record.SetCurrentGunIndex(6);
    record.SetCurrentGunIndex(2);
    EXPECT_EQ(record.GetTickets(), 5);
    EXPECT_EQ(record.GetCompletedStoryLevel(), 3);
    EXPECT_EQ(record.GetCompletedChallengeLevel(), 4);
    EXPECT_EQ(record.GetCurrentGunIndex(), 2);

    // Past the int range the counters wrap around rather than overflow.
    record.SetCoins(std::numeric_limits<int>::max());
    // 100 plus 2147483647 is 2147483747, which wraps to -2147483549, the minimum plus 99.
    EXPECT_EQ(record.GetCoins(), std::numeric_limits<int>::min() + 99);
}

TEST(LevelState, AFreshStateHasEveryObjectDirtyAndThePlayerStanding)
{
    // Has to exist before the state is built, because the constructor writes the message checked
    // below.
    testing_support::LogCapture log;
    const GameData state(5);
    EXPECT_TRUE(log.Contains("Total objects are: 5"));
    EXPECT_EQ(state.cleanedObjects, std::vector<bool>(5, false));
    EXPECT_EQ(state.playerPos, engine::Vector3(0.0f));
    EXPECT_EQ(state.playerRot, engine::Vector3(0.0f));
    EXPECT_FALSE(state.isSit);
    // A count that cannot be right gives no flags rather than a failure.
    EXPECT_TRUE(GameData(-3).cleanedObjects.empty());
}

} // namespace
