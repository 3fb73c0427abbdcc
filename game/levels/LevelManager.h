#pragma once

// The mode and level catalogue with the player's current selection, and the progression rules
// applied when a level is completed. Held by value in the game manager for the whole run; the
// catalogue arrays never change after loading, the selection is not saved.
//
// Progress is read and advanced through `progress` (the game manager binds itself when it
// awakes). Without it the counters read as 0 and nothing advances.

#include "game/levels/LevelData.h"
#include "game/levels/LevelProgress.h"

#include <vector>

namespace jetwash
{

class LevelManager
{
public:
    std::vector<ModeData> modesData; // indexed by ModeType value
    std::vector<StoryLevelData> storyLevelsData;
    std::vector<ChallengeLevelData> challengeLevelsData;

    // Challenge-list index in ChallengeMode, story-list index otherwise. After a completion
    // also 0 (no next level: back to the menu) or -1 (next level locked).
    int selectedCurrentLevel = 0;
    ModeType selectedModeType = ModeType::StoryMode;

    LevelProgress* progress = nullptr; // not owned

    // Scene of the selected level; the menu scene 0, with an error in the log, if the selection
    // is not a level of its list.
    int GetSceneIndex() const;

    // Completion rules. Each returns true when the completed level had been completed before:
    // the caller (the level controller) then cuts the level's rewards to ten percent.
    bool OnStoryLevelCompleted();
    bool OnChallengeLevelCompleted();

    bool CheckUserPlayOldStoryLevel() const;
    bool CheckUserPlayOldChallengeLevel() const;
    bool IsNextModeLevelCompleted() const;
    bool IsNewChallengeModeLevelCompleted() const;
    bool CanLoadNextModeLevel(int _levelID) const;

    // Unlock rules of the level lists, as the menu applies them.
    bool IsStoryLevelPlayable(int _levelIndex) const;                  // in story mode
    bool IsThemedLevelPlayable(ModeType _mode, int _levelIndex) const; // in a themed mode
    bool IsChallengeLevelPlayable(int _levelIndex) const;
    // Story-list indexes of the levels a themed mode offers, in order. Cost: the story list.
    std::vector<int> LevelsOfMode(ModeType _mode) const;

private:
    // The next level of the selected themed mode from selectedCurrentLevel on: its story-list
    // index when already playable, -1 when locked, 0 when none is left.
    int GetNextModeLoadSceneIndex() const;

    int CompletedStory() const;
    int CompletedChallenge() const;
};

} // namespace jetwash
