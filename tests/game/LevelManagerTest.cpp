/*
 * Checks the level manager's rules for advancing progress, choosing the next selection, turning a
 * selection into a scene index and deciding which levels may be played. The tests share one
 * catalogue builder and set the manager's mode, selection and progress fields directly, with no
 * menu or scene behind them. Where progress matters, manager.progress points at a local Counters
 * object, so a test can read back what the manager wrote.
 */
#include "game/levels/LevelManager.h"

#include "Harness.h"

#include <gtest/gtest.h>

using namespace jetwash;

namespace
{

// Keeps progress in memory. The setters add their argument instead of storing it, so the manager
// must pass an increment: finishing level 3 with story at 3 has to pass 1 to reach the expected 4.
struct Counters : LevelProgress
{
    int story = 0;
    int challenge = 0;
    int GetCompletedStoryLevel() const override { return story; }
    void SetCompletedStoryLevel(int _value) override { story += _value; }
    int GetCompletedChallengeLevel() const override { return challenge; }
    void SetCompletedChallengeLevel(int _value) override { challenge += _value; }
};

// Ten story levels, vehicle levels at 1, 4 and 7, the rest houses; six challenge levels.
LevelManager MakeCatalogue()
{
    LevelManager manager;
    for (int i = 0; i < 10; ++i)
    {
        StoryLevelData level;
        level.modeType = (i == 1 || i == 4 || i == 7) ? ModeType::VehicleMode : ModeType::HouseMode;
        // The different offsets keep the lists apart: story level 4 gives 104 and challenge level
        // 2 gives 202, so a scene index shows which list it came from.
        level.sceneIndex = 100 + i;
        manager.storyLevelsData.push_back(level);
    }
    for (int i = 0; i < 6; ++i)
    {
        ChallengeLevelData level;
        level.sceneIndex = 200 + i;
        manager.challengeLevelsData.push_back(level);
    }
    return manager;
}

struct CompletionCase
{
    const char* name;
    ModeType mode;
    int completedStory;
    int completedChallenge;
    int completedLevel;
    bool replay;
    // The index of the mode's next level, -1 when that level is still locked, or 0 when the mode
    // has none left.
    int nextSelection;
    int storyAfter;
    int challengeAfter;
};

class Completion : public testing::TestWithParam<CompletionCase>
{
};

TEST_P(Completion, AdvancesProgressAndPicksTheNextLevel)
{
    const CompletionCase& c = GetParam();
    Counters counters;
    counters.story = c.completedStory;
    counters.challenge = c.completedChallenge;
    LevelManager manager = MakeCatalogue();
    manager.progress = &counters;
    manager.selectedModeType = c.mode;
    manager.selectedCurrentLevel = c.completedLevel;

    // The themed modes finish through the story method too, since their levels live in the story
    // list.
    const bool replay = c.mode == ModeType::ChallengeMode ? manager.OnChallengeLevelCompleted()
                                                          : manager.OnStoryLevelCompleted();

    EXPECT_EQ(replay, c.replay);
    EXPECT_EQ(manager.selectedCurrentLevel, c.nextSelection);
    EXPECT_EQ(counters.story, c.storyAfter);
    EXPECT_EQ(counters.challenge, c.challengeAfter);
}

// With story at 5, vehicle mode moves from level 1 to 4, but from 4 to -1 because the next one, 7,
// is not passed yet. Finishing vehicle level 1 with story at 1 is no replay, yet the story count
// stays 1: a themed mode does not advance it.
INSTANTIATE_TEST_SUITE_P(
    Rules, Completion,
    testing::Values(
        // name, mode, story, challenge, level, replay, next, story after, challenge after
        CompletionCase{"StoryNewest", ModeType::StoryMode, 3, 0, 3, false, 4, 4, 0},
        CompletionCase{"StoryReplay", ModeType::StoryMode, 5, 0, 2, true, 3, 5, 0},
        CompletionCase{"StoryLastLevel", ModeType::StoryMode, 9, 0, 9, false, 0, 10, 0},
        CompletionCase{"StoryLastLevelAgain", ModeType::StoryMode, 10, 0, 9, true, 0, 10, 0},
        CompletionCase{"VehicleReplayNextPlayable", ModeType::VehicleMode, 5, 0, 1, true, 4, 5, 0},
        CompletionCase{"VehicleNextLocked", ModeType::VehicleMode, 5, 0, 4, true, -1, 5, 0},
        CompletionCase{"VehicleNoneLeft", ModeType::VehicleMode, 8, 0, 7, true, 0, 8, 0},
        CompletionCase{"VehicleFirstLevelNewest", ModeType::VehicleMode, 1, 0, 1, false, -1, 1, 0},
        CompletionCase{"HouseSkipsOtherModes", ModeType::HouseMode, 10, 0, 3, true, 5, 10, 0},
        CompletionCase{"ChallengeNewest", ModeType::ChallengeMode, 0, 2, 2, false, 3, 0, 3},
        CompletionCase{"ChallengeReplay", ModeType::ChallengeMode, 0, 2, 0, true, 1, 0, 2},
        CompletionCase{"ChallengeLastLevel", ModeType::ChallengeMode, 0, 5, 5, false, 0, 0, 6}),
    [](const testing::TestParamInfo<CompletionCase>& _info) { return std::string(_info.param.name); });

TEST(LevelManager, VehicleModeWalksItsLevelsUntilStoryProgressStopsIt)
{
    Counters counters;
    counters.story = 5;
    LevelManager manager = MakeCatalogue();
    manager.progress = &counters;
    manager.selectedModeType = ModeType::VehicleMode;
    manager.selectedCurrentLevel = 1;

    manager.OnStoryLevelCompleted();
    // Fatal on failure, because the second completion starts from the selection the first one
    // left.
    ASSERT_EQ(manager.selectedCurrentLevel, 4);
    EXPECT_EQ(manager.GetSceneIndex(), 104);
    manager.OnStoryLevelCompleted();
    EXPECT_EQ(manager.selectedCurrentLevel, -1);
    EXPECT_EQ(counters.story, 5);
}

TEST(LevelManager, SceneIndexComesFromTheSelectedList)
{
    LevelManager manager = MakeCatalogue();
    manager.selectedModeType = ModeType::HouseMode;
    // Level 4 is a vehicle level, yet house mode resolves it to 104: the lookup indexes the whole
    // story list without filtering by mode.
    manager.selectedCurrentLevel = 4;
    EXPECT_EQ(manager.GetSceneIndex(), 104);
    manager.selectedModeType = ModeType::ChallengeMode;
    manager.selectedCurrentLevel = 2;
    EXPECT_EQ(manager.GetSceneIndex(), 202);
}

TEST(LevelManager, SelectionOutsideItsListGoesToTheMenu)
{
    testing_support::LogCapture log;
    LevelManager manager = MakeCatalogue();
    // One below the first index and one past the last of the ten story levels.
    for (int selection : {-1, 10})
    {
        manager.selectedCurrentLevel = selection;
        EXPECT_EQ(manager.GetSceneIndex(), 0) << selection;
    }
    manager.selectedModeType = ModeType::ChallengeMode;
    manager.selectedCurrentLevel = 6;
    EXPECT_EQ(manager.GetSceneIndex(), 0);
    EXPECT_EQ(log.Count("going back to the menu"), 3);
}

TEST(LevelManager, UnlockRulesOfTheLists)
{
    Counters counters;
    counters.story = 2;
    counters.challenge = 1;
    LevelManager manager = MakeCatalogue();
    manager.progress = &counters;

    EXPECT_TRUE(manager.IsStoryLevelPlayable(2));
    EXPECT_FALSE(manager.IsStoryLevelPlayable(3));
    // A themed mode offers its first level always, the others once story mode has passed them.
    EXPECT_TRUE(manager.IsThemedLevelPlayable(ModeType::VehicleMode, 1));
    EXPECT_FALSE(manager.IsThemedLevelPlayable(ModeType::VehicleMode, 4));
    EXPECT_TRUE(manager.IsThemedLevelPlayable(ModeType::HouseMode, 0));
    // The themed rule is stricter than the story rule: with story at 2, story mode offers level 2
    // as its newest, but house mode needs the count to be above 2.
    EXPECT_FALSE(manager.IsThemedLevelPlayable(ModeType::HouseMode, 2));
    EXPECT_FALSE(manager.IsThemedLevelPlayable(ModeType::HouseMode, 1)); // a vehicle level
    // The manager reads the count through its pointer at each query, so raising it here unlocks
    // vehicle level 4 at once.
    counters.story = 5;
    EXPECT_TRUE(manager.IsThemedLevelPlayable(ModeType::VehicleMode, 4));
    EXPECT_EQ(manager.LevelsOfMode(ModeType::VehicleMode), (std::vector<int>{1, 4, 7}));

    EXPECT_TRUE(manager.IsChallengeLevelPlayable(1));
    EXPECT_FALSE(manager.IsChallengeLevelPlayable(2));
    // A negative index is below the completed count, so it needs its own rejection.
    EXPECT_FALSE(manager.IsChallengeLevelPlayable(-1));
}

} // namespace
