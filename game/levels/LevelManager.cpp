/*
 * Decides which level comes next, whether progress advances and which levels may be played. The
 * completed counters act as the index of the first unfinished level: lower indexes are replays, an
 * equal one is the newest level open. The completion methods compare the selection with the
 * counter, step it on by one, and only then decide about progress, so their order matters. Themed
 * modes walk the story list, filtered by mode, and read story progress without changing it.
 */
#include "game/levels/LevelManager.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <string>

namespace jetwash
{

namespace
{
bool IsInList(int _index, size_t _count)
{
    // The sign is tested before the cast, which would turn -1 into a huge size_t.
    return _index >= 0 && static_cast<size_t>(_index) < _count;
}
} // namespace

int LevelManager::CompletedStory() const
{
    // With no progress bound, 0 leaves just the first level of the story list open in story mode.
    return progress ? progress->GetCompletedStoryLevel() : 0;
}

int LevelManager::CompletedChallenge() const
{
    return progress ? progress->GetCompletedChallengeLevel() : 0;
}

int LevelManager::GetSceneIndex() const
{
    const bool challenge = selectedModeType == ModeType::ChallengeMode;
    const size_t count = challenge ? challengeLevelsData.size() : storyLevelsData.size();
    // Also catches the -1 that a themed completion leaves behind when the next level is locked.
    if (!IsInList(selectedCurrentLevel, count))
    {
        engine::Debug::LogError("no level " + std::to_string(selectedCurrentLevel) + " in the " +
                                (challenge ? "challenge" : "story") + " list; going back to the menu");
        return 0;
    }
    return challenge ? challengeLevelsData[static_cast<size_t>(selectedCurrentLevel)].sceneIndex
                     : storyLevelsData[static_cast<size_t>(selectedCurrentLevel)].sceneIndex;
}

bool LevelManager::OnStoryLevelCompleted()
{
    // Taken before the selection moves on, because the comparison is about the level just
    // finished.
    const bool replay = CheckUserPlayOldStoryLevel();
    selectedCurrentLevel += 1;
    if (selectedModeType != ModeType::StoryMode)
    {
        // Themed modes follow story progress; they never advance it.
        selectedCurrentLevel = GetNextModeLoadSceneIndex();
        return replay;
    }
    // The selection is already one further here. With 3 completed, finishing index 3 makes it 4,
    // and 3 < 4 advances progress; replaying index 2 makes it 3, and 3 < 3 does not.
    if (IsNextModeLevelCompleted() && progress)
    {
        progress->SetCompletedStoryLevel(1);
    }
    // Runs after the progress check, so finishing the last level still counts before the selection
    // returns to 0.
    if (selectedCurrentLevel >= static_cast<int>(storyLevelsData.size()))
    {
        selectedCurrentLevel = 0;
    }
    return replay;
}

bool LevelManager::OnChallengeLevelCompleted()
{
    const bool replay = CheckUserPlayOldChallengeLevel();
    selectedCurrentLevel += 1;
    // Same rule as in story mode: the selection has already been stepped on, so just a first
    // completion passes.
    if (IsNewChallengeModeLevelCompleted() && progress)
    {
        progress->SetCompletedChallengeLevel(1);
    }
    if (selectedCurrentLevel >= static_cast<int>(challengeLevelsData.size()))
    {
        selectedCurrentLevel = 0;
    }
    return replay;
}

bool LevelManager::CheckUserPlayOldStoryLevel() const
{
    return selectedCurrentLevel < CompletedStory();
}

bool LevelManager::CheckUserPlayOldChallengeLevel() const
{
    return selectedCurrentLevel < CompletedChallenge();
}

bool LevelManager::IsNextModeLevelCompleted() const
{
    return CompletedStory() < selectedCurrentLevel;
}

bool LevelManager::IsNewChallengeModeLevelCompleted() const
{
    return CompletedChallenge() < selectedCurrentLevel;
}

bool LevelManager::CanLoadNextModeLevel(int _levelID) const
{
    // Stricter than story mode: the level must already be finished there, not merely be next in
    // line.
    return _levelID < CompletedStory();
}

int LevelManager::GetNextModeLoadSceneIndex() const
{
    // The max keeps a negative selection from being used as an index.
    for (int i = std::max(selectedCurrentLevel, 0); i < static_cast<int>(storyLevelsData.size()); ++i)
    {
        if (storyLevelsData[static_cast<size_t>(i)].modeType == selectedModeType)
        {
            // The search stops at the first level of the mode, even a locked one. With 4
            // completed, a match at index 3 returns 3, while a match at index 5 returns -1 and
            // later levels are not tried.
            return CanLoadNextModeLevel(i) ? i : -1;
        }
    }
    return 0;
}

bool LevelManager::IsStoryLevelPlayable(int _levelIndex) const
{
    // The <= opens the first unfinished level too: with 3 completed, indexes 0 to 3 are playable.
    return IsInList(_levelIndex, storyLevelsData.size()) && _levelIndex <= CompletedStory();
}

bool LevelManager::IsThemedLevelPlayable(ModeType _mode, int _levelIndex) const
{
    if (!IsInList(_levelIndex, storyLevelsData.size()) ||
        storyLevelsData[static_cast<size_t>(_levelIndex)].modeType != _mode)
    {
        return false;
    }
    const std::vector<int> levels = LevelsOfMode(_mode);
    // The list can't be empty here, since _levelIndex itself passed the mode check above. The
    // first level of a mode is open regardless of progress; the others need to be completed in the
    // story.
    return levels.front() == _levelIndex || _levelIndex < CompletedStory();
}

bool LevelManager::IsChallengeLevelPlayable(int _levelIndex) const
{
    return IsInList(_levelIndex, challengeLevelsData.size()) && _levelIndex <= CompletedChallenge();
}

std::vector<int> LevelManager::LevelsOfMode(ModeType _mode) const
{
    std::vector<int> levels;
    for (size_t i = 0; i < storyLevelsData.size(); ++i)
    {
        if (storyLevelsData[i].modeType == _mode)
        {
            // Stores the position in the story list, not levelId, because the selection and the
            // unlock rules work on positions.
            levels.push_back(static_cast<int>(i));
        }
    }
    return levels;
}

} // namespace jetwash
