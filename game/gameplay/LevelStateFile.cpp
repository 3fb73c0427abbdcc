/*
 * Turns a level's list and index into one directory and item name, and hands that same pair to the
 * state record and to the washed masks, so both are found, written and removed together.
 */
#include "game/gameplay/LevelStateFile.h"

#include "game/core/SerializationManager.h"
#include "game/gameplay/WashedMasks.h"

namespace jetwash
{

std::string LevelStateFile::directory() const
{
    return storyList ? "st" : "ch";
}

std::string LevelStateFile::item() const
{
    // Level 3 gives "3stdata" in the story list and "3chdata" in the challenge list.
    return std::to_string(level) + (storyList ? "stdata" : "chdata");
}

std::optional<GameData> LevelStateFile::Load() const
{
    return SerializationManager::LoadRecord<GameData>(directory(), item());
}

int LevelStateFile::RestoreMasks(CleaningManager& _cleaning) const
{
    return RestoreWashedMasks(directory(), item(), _cleaning);
}

bool LevelStateFile::Save(const GameData& _state, const CleaningManager* _cleaning) const
{
    if (!SerializationManager::Save(directory(), item(), _state).ok)
    {
        return false;
    }
    // Without a manager the state alone is written, and the save still counts as done.
    if (_cleaning)
    {
        SaveWashedMasks(directory(), item(), *_cleaning);
    }
    return true;
}

void LevelStateFile::Delete() const
{
    SerializationManager::DeleteFileInDirectory(directory(), item());
    DeleteWashedMasks(directory(), item());
}

} // namespace jetwash
