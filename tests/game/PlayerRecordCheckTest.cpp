// A save file can hold any integers. The game keeps what it can use of a record, corrects the
// rest in memory with a warning each, and leaves the file alone until it next saves.

#include "game/core/PlayerRecordCheck.h"
#include "game/core/GameManager.h"
#include "game/core/SerializationManager.h"

#include "Harness.h"

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"

#include "CatalogueFixtures.h"

#include <gtest/gtest.h>

#include <climits>

using namespace jetwash;

namespace
{

// Five guns; gun 1 has two skins, the others three. Six story and two challenge levels.
std::vector<GunData> Guns()
{
    // Only the counts are filled in here. Usable gun indexes are therefore 0 to 4, and skin
    // indexes 0 to 2, or 0 to 1 for gun 1.
    std::vector<GunData> guns(5);
    for (size_t i = 0; i < guns.size(); ++i)
    {
        guns[i].gunSkins.resize(i == 1 ? 2 : 3);
    }
    return guns;
}

LevelManager Levels()
{
    // The sizes of its two lists are the upper limits for completed levels: 6 for story and 2 for
    // challenge.
    return SmallLevelCatalogue();
}

// Keeps the order of the problems, so comparing the result also checks the order in which they are
// reported.
std::vector<std::string> Fields(const CheckedRecord& _checked)
{
    std::vector<std::string> fields;
    for (const RecordProblem& problem : _checked.problems)
    {
        fields.push_back(problem.field);
    }
    return fields;
}

// The record's arguments are coins, tickets, current gun, completed story levels, completed
// challenge levels and the owned guns. Each gun is written as its index, its selected skin and its
// owned skins.
struct Case
{
    const char* name;
    PlayerDynamicData saved;
    PlayerDynamicData usable;
    std::vector<std::string> fields; // corrected, in the order reported
};

TEST(PlayerRecordCheck, KeepsWhatIsUsableAndCorrectsTheRest)
{
    // In the case of guns past the catalogue, guns 5 and -1 are dropped. Gun 1 has skins 0 and 1
    // only, so its selected skin 2 becomes 0 and its owned skins 1, 2, 0 become 1, 0. Field names
    // use positions in the saved list: gun 1 is reported at position 2 although it ends up at
    // position 1. In the last case, dropping gun 9 empties the list, the free gun is added, and
    // only then is current gun 9 found not owned and set to 0.
    const std::vector<Case> cases = {
        {"new player", PlayerDynamicData(), PlayerDynamicData(), {}},
        {"rich, at the end of both lists",
         PlayerDynamicData(kMaxCurrency, 7, 4, 6, 2, {{0, 0, {0}}, {4, 2, {0, 2}}}),
         PlayerDynamicData(kMaxCurrency, 7, 4, 6, 2, {{0, 0, {0}}, {4, 2, {0, 2}}}),
         {}},
        {"currencies out of range",
         PlayerDynamicData(-50, INT_MAX, 0, 0, 0, {{0, 0, {0}}}),
         PlayerDynamicData(0, kMaxCurrency, 0, 0, 0, {{0, 0, {0}}}),
         {"coins", "tickets"}},
        // Past the lists reads as everything done; below them as nothing done.
        {"progress out of range",
         PlayerDynamicData(1, 1, 0, 99, -3, {{0, 0, {0}}}),
         PlayerDynamicData(1, 1, 0, 6, 0, {{0, 0, {0}}}),
         {"completedStoryLevel", "completedChallengeLevel"}},
        {"guns and skins past the catalogue",
         PlayerDynamicData(1, 1, 0, 0, 0, {{0, 0, {0}}, {5, 0, {0}}, {1, 2, {1, 2, 0}}, {-1, 0, {}}}),
         PlayerDynamicData(1, 1, 0, 0, 0, {{0, 0, {0}}, {1, 0, {1, 0}}}),
         {"purchasedGunData[1].gunIndex", "purchasedGunData[2].selectedSkinIndex",
          "purchasedGunData[2].purchasedSkinIndexes[1]", "purchasedGunData[3].gunIndex"}},
        {"current gun not owned",
         PlayerDynamicData(1, 1, 3, 0, 0, {{0, 1, {0, 1}}, {2, 0, {0}}}),
         PlayerDynamicData(1, 1, 0, 0, 0, {{0, 1, {0, 1}}, {2, 0, {0}}}),
         {"currentGunIndex"}},
        {"current gun past the catalogue",
         PlayerDynamicData(1, 1, 40, 0, 0, {{0, 0, {0}}}),
         PlayerDynamicData(1, 1, 0, 0, 0, {{0, 0, {0}}}),
         {"currentGunIndex"}},
        // Every player owns the free gun, so the fallback gun is always there.
        {"no gun at all",
         PlayerDynamicData(1, 1, 0, 0, 0, {}),
         PlayerDynamicData(1, 1, 0, 0, 0, {{0, 0, {0}}}),
         {"purchasedGunData"}},
        {"only a gun that is gone",
         PlayerDynamicData(1, 1, 9, 0, 0, {{9, 0, {0}}}),
         PlayerDynamicData(1, 1, 0, 0, 0, {{0, 0, {0}}}),
         {"purchasedGunData[0].gunIndex", "purchasedGunData", "currentGunIndex"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CheckedRecord checked = CheckPlayerRecord(c.saved, Guns(), Levels());
        EXPECT_EQ(checked.record, c.usable);
        EXPECT_EQ(Fields(checked), c.fields);
        for (const RecordProblem& problem : checked.problems)
        {
            // Both texts have to be filled in, since they make up the warning a problem is logged
            // with.
            EXPECT_FALSE(problem.what.empty() || problem.correction.empty()) << problem.field;
        }
    }
}

// With no catalogue loaded there is nothing to check indexes against.
TEST(PlayerRecordCheck, WithoutCataloguesOnlyTheCurrenciesAreChecked)
{
    // Only the coins can be judged wrong here. Gun 12, skin 7 and the 40 and 9 completed levels
    // would all be out of range for the small catalogues above, yet they have to come through
    // unchanged.
    const PlayerDynamicData odd(-1, 3, 12, 40, 9, {{12, 7, {7}}});
    const CheckedRecord checked = CheckPlayerRecord(odd, {}, LevelManager());
    EXPECT_EQ(checked.record, PlayerDynamicData(0, 3, 12, 40, 9, {{12, 7, {7}}}));
    EXPECT_EQ(Fields(checked), std::vector<std::string>{"coins"});
}

// Runs the record check through the real loading path: a save file in a temporary directory, read
// when the menu scene starts its GameManager.
class HostileRecordScenario : public testing::Test
{
protected:
    HostileRecordScenario()
    {
        // The path is set before the reload so that the settings store works from the temporary
        // directory. The scene is only registered here, which gives the test time to write a save
        // file before loading it.
        engine::Application::SetPersistentDataPath(dir.path().string());
        engine::SettingsStore::Reload();
        harness.RegisterScene(0, "Menu",
                              [](engine::Scene& _scene)
                              {
                                  GameManager& manager =
                                      _scene.CreateObject("GameManager").AddComponent<GameManager>();
                                  manager.guns = Guns();
                                  manager.levelManager = Levels();
                              });
    }
    ~HostileRecordScenario() override
    {
        // Logging, the data path and the settings store are shared by the whole process, so they
        // are put back for the tests that follow. This body runs before the members are destroyed.
        engine::Debug::SetLogEnabled(true);
        engine::Application::SetPersistentDataPath("");
        engine::SettingsStore::Reload();
    }

    // Declared before the harness so that it is destroyed after it, and the directory outlives the
    // running game.
    testing_support::TempDir dir;
    testing_support::Harness harness;
};

TEST_F(HostileRecordScenario, TheGamePlaysOnWhatIsUsableAndLeavesTheFileUntilItSaves)
{
    // Expected corrections: coins -900 become 0, tickets 12 stay, story progress is cut to 6 and
    // challenge progress raised to 0. Gun 2 loses skin 9 and goes back to selected skin 0. Gun 7
    // is dropped, so it cannot be the current gun, and gun 0 takes its place.
    const PlayerDynamicData hostile(-900, 12, 7, INT_MAX, INT_MIN, {{2, 9, {0, 2, 9}}, {7, 0, {0}}});
    ASSERT_TRUE(SerializationManager::Save("pl", "pldata", hostile).ok);
    const std::filesystem::path file = dir.path() / "pl" / "pldata";
    // Taken before the game starts, to compare byte for byte once the record has been loaded and
    // corrected.
    const engine::Bytes before = engine::ReadFileBytes(file).value();

    harness.LoadScene(0);
    harness.Step();
    ASSERT_TRUE(GameManager::instance);
    GameManager& manager = *GameManager::instance;
    EXPECT_EQ(manager.GetCoins(), 0);
    EXPECT_EQ(manager.GetTickets(), 12);
    EXPECT_EQ(manager.GetCurrentGunIndex(), 0);
    EXPECT_TRUE(manager.IsGunIndexPurchased(0));
    // The argument is a gun index, not a position: the corrected list holds only guns 0 and 2.
    EXPECT_EQ(manager.GetPurchasedGunDataIndex(2)->purchasedSkinIndexes, (std::vector<int>{0, 2}));
    EXPECT_EQ(manager.GetSelectedSkinIndexOfPurchasedGun(2), 0);
    EXPECT_FALSE(manager.IsGunIndexPurchased(7));
    EXPECT_EQ(manager.GetCompletedStoryLevel(), 6);
    EXPECT_EQ(manager.GetCompletedChallengeLevel(), 0);
    EXPECT_TRUE(manager.IsModeUnlocked(4)); // progress past the list: everything done
    EXPECT_TRUE(
        harness.log().Contains("player record: coins: expected an integer from 0 to 1000000000; using 0"));
    EXPECT_TRUE(harness.log().Contains("player record: purchasedGunData[1].gunIndex:"));
    EXPECT_TRUE(harness.log().Contains("player record: currentGunIndex: expected a gun the player owns"));
    EXPECT_TRUE(
        harness.log().Contains("player record: completedStoryLevel: expected an integer from 0 to 6"));
    EXPECT_EQ(engine::ReadFileBytes(file).value(), before);

    // Earning goes on from the corrected values, and the save holds them.
    manager.SetCoins(25);
    // Pausing is what makes the game save; the test does not call a save itself. SetCoins adds to
    // the corrected balance of 0, so the file should hold 25 coins and not -875.
    harness.world().Pause(true);
    const std::optional<PlayerDynamicData> saved =
        SerializationManager::LoadRecord<PlayerDynamicData>("pl", "pldata");
    ASSERT_TRUE(saved);
    // The free gun was missing from the saved list and now stands in front of gun 2.
    EXPECT_EQ(*saved, PlayerDynamicData(25, 12, 0, 6, 0, {{0, 0, {0}}, {2, 0, {0, 2}}}));
}

} // namespace
