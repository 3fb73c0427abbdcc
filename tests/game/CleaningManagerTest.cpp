/*
 * Drives a CleaningManager through scenes built by CleaningFixture and checks its books: object
 * registration, rewards, overall progress, completion counts and notices. Tests load a level
 * first, because that creates the manager and starts the dirty objects that register with it; then
 * they call the manager or brush an object and read the results from both sides. The later tests
 * add a water object with a particle system and check that nozzle and spray choices reach the
 * water's rotation, its particles and the brush size held by the objects. Loading another level
 * replaces the manager and objects the fixture points to.
 */
#include "CleaningFixture.h"

#include "engine/core/Notices.h"
#include "engine/particles/ParticleSystem.h"

#include <cmath>

using namespace engine;
using namespace jetwash;

namespace
{

// Setups for a row of crates with 8 by 8 masks. The quads are 2 wide and stand 3 apart, so
// neighbours never overlap. Prices run 10, 11, 12 and so on, which makes a sum show exactly which
// crates were counted.
std::vector<ObjectSetup> Crates(int _count)
{
    std::vector<ObjectSetup> setups;
    for (int i = 0; i < _count; ++i)
    {
        setups.push_back({"Crate" + std::to_string(i), 8, 8, {3.0f * static_cast<float>(i), 0.0f, 5.0f}});
        setups.back().dustRemovePrice = 10 + i;
    }
    return setups;
}

TEST_F(CleaningFixture, ObjectsRegisterInStartOrderAndAddTheirPrices)
{
    LoadLevel(Crates(3));
    manager->totalTicketReward = 3;
    EXPECT_EQ(manager->totalObjects, 3);
    ASSERT_EQ(manager->dirtyObjects.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        // An object's ID is also its index in the manager's list, so the order of registration
        // matters to anything that looks objects up by ID.
        EXPECT_EQ(manager->dirtyObjects[static_cast<size_t>(i)].get(), &object(static_cast<size_t>(i)));
        EXPECT_EQ(object(static_cast<size_t>(i)).objectID, i);
        EXPECT_EQ(object(static_cast<size_t>(i)).rayDistance, manager->rayDistance);
    }
    // 10 + 11 + 12: the prices of the three crates, added up as they register.
    EXPECT_EQ(manager->GetTotalCoinsReward(), 33);
    EXPECT_EQ(manager->GetTotalTicketsReward(), 3);
}

TEST_F(CleaningFixture, OverallProgressRoundsTheAverageHalvesToEven)
{
    struct Case
    {
        std::vector<float> shares;
        int shown;
    };
    // Shares are averaged, turned into a percentage and rounded. 1.0 and 0.25 average 62.5, a tie
    // that goes to the even 62, while 2.875 / 3 gives 95.8 and so 96. One share above 1 is not cut
    // by itself (1.5 and 0 give 75); only the total stops at 100, as 2.0 and 1.5 would give 175.
    const Case cases[] = {{{1.0f, 0.5f, 0.25f}, 58},  {{1.0f, 1.0f, 0.875f}, 96}, {{1.0f, 0.25f}, 62},
                          {{1.0f, 1.0f, 0.905f}, 97}, {{1.5f, 0.0f}, 75},         {{2.0f, 1.5f}, 100}};
    for (const Case& c : cases)
    {
        // A fresh level per case, since the number of registered objects is the divisor of the
        // average.
        LoadLevel(Crates(static_cast<int>(c.shares.size())));
        for (size_t i = 0; i < c.shares.size(); ++i)
        {
            object(i).cleanedPercentage = c.shares[i];
        }
        manager->UpdateOverallProgress();
        EXPECT_EQ(manager->overallProgress(), c.shown)
            << c.shares.size() << " objects, first " << c.shares[0];
    }
}

TEST_F(CleaningFixture, EachLevelHasItsOwnManagerAndASecondOneInALevelGoes)
{
    LoadLevel(Crates(1));
    // A handle, not an address: the next level's manager may be allocated where this one was.
    const Handle<CleaningManager> first = manager;
    EXPECT_EQ(CleaningManager::instance.get(), first.get());
    // The spare is created after the fixture's manager and the crates, so the one that came first
    // has to stay the instance and keep both registrations.
    LoadLevel(Crates(2), [](Scene& _scene) { _scene.CreateObject("Spare").AddComponent<CleaningManager>(); });
    EXPECT_EQ(CleaningManager::instance.get(), manager);
    EXPECT_FALSE(first) << "the first level's manager outlived its level";
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->totalObjects, 2);
    // The spare's object is only expected to be gone once a frame has run, so step before looking
    // it up.
    harness.Step();
    EXPECT_EQ(harness.activeScene().Find("Spare"), nullptr);
}

TEST_F(CleaningFixture, RestoringFlagsBlackensTheSavedObjects)
{
    LoadLevel(Crates(3));
    manager->SetCleaningObjects({true, false, true});
    EXPECT_TRUE(object(0).isCompleted);
    EXPECT_FALSE(object(1).isCompleted);
    EXPECT_TRUE(object(2).isCompleted);
    EXPECT_EQ(object(0).material->GetTexture("_DirtMask"), manager->blackTexture);
    EXPECT_EQ(object(1).material->GetTexture("_DirtMask"), object(1).templateDirtMask);
    EXPECT_EQ(manager->objectCleaned, 2);
    // Restored objects count as fully clean: two of three is 66.7, shown as 67.
    EXPECT_EQ(manager->overallProgress(), 67);
    EXPECT_EQ(object(0).material->GetFloat("_onDustComplete"), 0.0f); // no glow on a restore
    EXPECT_FALSE(harness.log().Contains("Data Not Loaded Right"));
}

TEST_F(CleaningFixture, FlagsShorterThanTheObjectsRestoreWhatTheyCoverAndSaySo)
{
    LoadLevel(Crates(3));
    manager->SetCleaningObjects({true});
    EXPECT_TRUE(object(0).isCompleted);
    EXPECT_FALSE(object(1).isCompleted);
    EXPECT_FALSE(object(2).isCompleted);
    EXPECT_EQ(manager->objectCleaned, 1);
    ASSERT_EQ(harness.log().Count("Data Not Loaded Right"), 1);
    for (const LogLine& line : harness.log().lines())
    {
        if (line.text == "Data Not Loaded Right")
        {
            EXPECT_EQ(line.level, LogLevel::Error);
        }
    }
    // Flags beyond the objects are ignored.
    manager->SetCleaningObjects({true, false, false, true, true});
    // Object 0 was already restored by the first call, so a count of 1 also shows that restoring
    // it again does not add to it.
    EXPECT_EQ(manager->objectCleaned, 1);
}

TEST_F(CleaningFixture, RemovingAllDustCompletesTheRestAndCountsEachOnce)
{
    LoadLevel(Crates(5));
    manager->SetCleaningObjects({false, true, false, true, false});
    ASSERT_EQ(manager->objectCleaned, 2);
    manager->RemoveAllDustPart();
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_TRUE(object(i).isCompleted);
        EXPECT_EQ(object(i).material->GetTexture("_DirtMask"), manager->blackTexture);
    }
    EXPECT_EQ(manager->objectCleaned, 5);
    EXPECT_EQ(manager->overallProgress(), 100);
    // Everything is complete by now. Neither a second sweep nor blackening one object directly may
    // push the count past the five objects.
    manager->RemoveAllDustPart();
    object(0).SetDirtMaskToBlack();
    EXPECT_EQ(manager->objectCleaned, 5);
}

// Washing an object clean tells the player how many are clean of how many; objects restored
// from the level state or cleaned by the developer button complete without a word.
TEST_F(CleaningFixture, AnObjectWashedCleanGivesANoticeWithTheCountOfCleanObjects)
{
    LoadLevel(Crates(5));
    // Notices are shared by the whole process, so clear them before and after: Since(0) must
    // return only what this test caused.
    Notices::Clear();
    manager->SetCleaningObjects({false, true, false, false, false});
    const auto wash = [&](size_t _i)
    {
        DirtyObjectTestAccess::Brush(object(_i), 4, 4); // the default oval covers the whole mask
        DirtyObjectTestAccess::EndCallback(object(_i));
        ASSERT_TRUE(object(_i).isCompleted);
    };
    // One crate came back clean from the restore, so the first wash reports 2 of 5 and the next 3
    // of 5. The repeated strike and the sweep over crates 2 and 4 must add no text.
    wash(3);
    wash(0);
    DirtyObjectTestAccess::EndCallback(object(0)); // a later strike on the clean object
    manager->RemoveAllDustPart();
    std::vector<std::string> texts;
    for (const Notice& notice : Notices::Since(0))
    {
        EXPECT_EQ(notice.kind, NoticeKind::Info);
        texts.push_back(notice.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Crate3 (shown) washed: 2 of 5 clean",
                                               "Crate0 (shown) washed: 3 of 5 clean"}));
    Notices::Clear();
}

// A tenth, with ties going to the even number: 35 gives 3.5 and so 4, but 25 gives 2.5 and so 2.
// Coins may fall to 0, while tickets never go below 1, so 0 and 4 tickets both become 1.
TEST_F(CleaningFixture, ReplayRewardsAreCutToATenth)
{
    LoadLevel({});
    const std::pair<int, int> coins[] = {{35, 4}, {25, 2}, {104, 10}, {0, 0}, {15, 2}};
    for (const auto& [before, after] : coins)
    {
        manager->totalCoinsReward = before;
        manager->SetTenPecentCoinsReward();
        EXPECT_EQ(manager->GetTotalCoinsReward(), after) << before;
    }
    const std::pair<int, int> tickets[] = {{0, 1}, {4, 1}, {15, 2}, {25, 2}, {104, 10}};
    for (const auto& [before, after] : tickets)
    {
        manager->totalTicketReward = before;
        manager->SetTenPecentTicketsReward();
        EXPECT_EQ(manager->GetTotalTicketsReward(), after) << before;
    }
}

// Two crates plus one object that serves as both the water and the ray's origin. Its starting
// pitch of 10 and yaw of 20 are not zero, so tests can tell a call that changes only the roll from
// one that sets all three angles.
class WaterFixture : public CleaningFixture
{
protected:
    void SetUp() override
    {
        LoadLevel(Crates(2),
                  [this](Scene& _scene)
                  {
                      water = &_scene.CreateObject("Water");
                      water->transform().SetLocalEulerAngles({10.0f, 20.0f, 0.0f});
                      system = &water->AddComponent<ParticleSystem>();
                      manager->waterParticleSystem = Handle<GameObject>(water);
                      manager->raycastPoint = Handle<GameObject>(water);
                  });
    }
    float Roll() const { return water->transform().localEulerAngles().z; }

    // Filled in while LoadLevel builds the scene, which owns both; they hold only as long as that
    // level stays loaded.
    GameObject* water = nullptr;
    ParticleSystem* system = nullptr;
};

TEST_F(WaterFixture, TurningTheNozzleWithTheWasherOffOnlyFlipsTheRoll)
{
    manager->EnableWaterParticleSystem(false);
    manager->NozleChange();
    EXPECT_FALSE(manager->isNozleHorizontal);
    EXPECT_NEAR(Roll(), 90.0f, 1e-3f);
    EXPECT_NEAR(water->transform().localEulerAngles().x, 10.0f, 1e-3f);
    EXPECT_NEAR(water->transform().localEulerAngles().y, 20.0f, 1e-3f);
    EXPECT_FALSE(water->activeSelf());

    manager->EnableWaterParticleSystem(true);
    // Stopped by hand while the water object stays active, so that finding it playing afterwards
    // proves the nozzle change started it again.
    system->Stop(true);
    manager->NozleChange();
    EXPECT_TRUE(manager->isNozleHorizontal);
    EXPECT_NEAR(Roll(), 0.0f, 1e-3f);
    EXPECT_TRUE(water->activeSelf());
    EXPECT_TRUE(system->isPlaying());
}

TEST_F(WaterFixture, SprayShapesSetTheWaterAndEveryObjectsBrush)
{
    // What a shape should leave behind: the water's roll, the particle cone's angle, whether
    // particles change size over their lifetime, and the brush's semi-axes in texels at the
    // default unit.
    struct Case
    {
        std::function<void(CleaningManager&)> select;
        float roll, angle;
        bool sizeOverLifetime;
        int w, h;
    };
    const Case cases[] = {
        {[](CleaningManager& _m) { _m.VerticalWaterSpraySelect(); }, 90.0f, 5.0f, true, 1, 2},
        {[](CleaningManager& _m) { _m.StraightWaterSpraySelect(); }, 90.0f, 1.0f, false, 1, 1},
        {[](CleaningManager& _m) { _m.HorizontalWaterSpraySelect(); }, 0.0f, 5.0f, true, 2, 1}};
    manager->EnableWaterParticleSystem(false);
    for (const Case& c : cases)
    {
        c.select(*manager);
        EXPECT_TRUE(water->activeSelf());
        EXPECT_NEAR(Roll(), c.roll, 1e-3f);
        EXPECT_NEAR(water->transform().localEulerAngles().x, 0.0f, 1e-3f); // the shapes set all three
        EXPECT_EQ(system->shape.angle, c.angle);
        EXPECT_EQ(system->sizeOverLifetime.enabled, c.sizeOverLifetime);
        EXPECT_EQ(manager->ovalWidth, c.w);
        EXPECT_EQ(manager->ovalHeight, c.h);
        for (size_t i = 0; i < 2; ++i)
        {
            EXPECT_EQ(object(i).ovalWidth, c.w);
            EXPECT_EQ(object(i).ovalHeight, c.h);
        }
        // Off again before the next case, so the active check shows that selecting a shape turns
        // the water on by itself.
        manager->EnableWaterParticleSystem(false);
    }
    EXPECT_TRUE(manager->isNozleHorizontal); // the shapes leave the nozzle flag alone
}

// The level's brush unit scales the shapes' semi-axes to texels, rounded, never below one.
TEST_F(WaterFixture, SprayShapesReadTheirSemiAxesInTheLevelsBrushUnit)
{
    struct Case
    {
        float unit;
        SprayShape shape;
        int w, h;
    };
    // The fans are 2 by 1 units and the straight jet 1 by 1. At 2.5 the short axis is 2.5 texels
    // and becomes 3, so ties go up here, unlike in the rewards and the progress. At 0.2 the axes
    // come to 0.4 and 0.2, round to 0 and are raised to 1.
    const Case cases[] = {
        {1.0f, SprayShape::Horizontal, 2, 1}, {1.0f, SprayShape::Vertical, 1, 2},
        {1.0f, SprayShape::Straight, 1, 1},   {5.0f, SprayShape::Horizontal, 10, 5},
        {5.0f, SprayShape::Vertical, 5, 10},  {5.0f, SprayShape::Straight, 5, 5},
        {2.5f, SprayShape::Horizontal, 5, 3}, {2.5f, SprayShape::Straight, 3, 3},
        {0.2f, SprayShape::Horizontal, 1, 1}, {0.2f, SprayShape::Vertical, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.unit) + " shape " + std::to_string(static_cast<int>(c.shape)));
        // Set before the selection, because selecting a shape is what works out the axes and hands
        // them to the objects.
        manager->brushUnit = c.unit;
        switch (c.shape)
        {
        case SprayShape::Horizontal:
            manager->HorizontalWaterSpraySelect();
            break;
        case SprayShape::Vertical:
            manager->VerticalWaterSpraySelect();
            break;
        default:
            manager->StraightWaterSpraySelect();
            break;
        }
        EXPECT_EQ(manager->selectedSprayShape, c.shape);
        EXPECT_EQ(object(1).ovalWidth, c.w);
        EXPECT_EQ(object(1).ovalHeight, c.h);
    }
}

// The fixture gives the manager no gun, so there is nothing to take a new water object or ray
// origin from, and the handles already set must survive.
TEST_F(WaterFixture, AGunChangeWithNoGunInHandKeepsTheWater)
{
    manager->PlayerGunChange(true);
    EXPECT_EQ(manager->waterParticleSystem.get(), water);
    EXPECT_EQ(manager->raycastPoint.get(), water);
}

} // namespace
