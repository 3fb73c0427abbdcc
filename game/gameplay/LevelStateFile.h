#pragma once

// The save file of one level in progress and the washed masks kept beside it: directory "st"
// and item "<level>stdata" for a level of the story list (story mode or a themed mode), "ch"
// and "<level>chdata" for a challenge level. A small value made from the level's list and
// index; the files are the save storage's. Main thread only; each call is one file's read,
// write or removal plus its masks'.

#include "game/core/GameData.h"

#include <optional>
#include <string>

namespace jetwash
{

class CleaningManager;

class LevelStateFile
{
public:
    LevelStateFile(bool _isStoryList, int _level) : storyList(_isStoryList), level(_level) {}

    std::string directory() const;
    std::string item() const;

    // The saved state; none for a missing or unreadable file.
    std::optional<GameData> Load() const;
    // Puts the saved masks back on the manager's unfinished objects; returns how many.
    int RestoreMasks(CleaningManager& _cleaning) const;
    // Writes the state, then the masks: none beside a state that could not be saved.
    bool Save(const GameData& _state, const CleaningManager* _cleaning) const;
    // Removes the state and its masks (the save storage logs whether the state existed).
    void Delete() const;

private:
    bool storyList;
    int level;
};

} // namespace jetwash
