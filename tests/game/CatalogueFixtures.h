#pragma once

// A small mode and level catalogue for the game's tests: the five modes with their unlock
// levels, six story levels and two challenge levels.

#include "game/levels/LevelManager.h"

inline jetwash::LevelManager SmallLevelCatalogue()
{
    jetwash::LevelManager levels;
    levels.modesData = {{"STORY", 0}, {"CHALLENGE", 3}, {"VEHICLE", 2}, {"HOUSE", 1}, {"AIR", 4}};
    levels.storyLevelsData.resize(6);
    levels.challengeLevelsData.resize(2);
    return levels;
}
