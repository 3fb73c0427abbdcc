#pragma once

// Designer records of the mode and level catalogue. Sprites are referenced by name; the menu
// resolves them when it builds its buttons.

#include "game/levels/ModeType.h"

#include <string>

namespace jetwash
{

struct ModeData
{
    std::string modeName;  // heading of the mode's level screen, start of its locked message
    int levelToUnlock = 0; // story progress that unlocks the mode
};

// A level of the story list, which story mode plays in order and the themed modes filter.
struct StoryLevelData
{
    ModeType modeType = ModeType::StoryMode; // the themed mode the level belongs to
    int levelId = 0;
    int sceneIndex = 0;
    std::string levelNameTxt;
    std::string levelLocationTxt;
    std::string levelTaskDescriptionTxt;
    std::string leftLevelSprite;
    std::string rightLevelSprite;
};

struct ChallengeLevelData
{
    int levelId = 0;
    int sceneIndex = 0;
    std::string levelNameTxt;
    std::string levelLocationTxt;
    std::string levelTaskDescriptionTxt;
    std::string leftLevelSprite;
    std::string rightLevelSprite;
    int totalTime = 0; // seconds; a designer value nothing reads yet
};

// Declared with the level records; nothing uses it yet.
struct LevelDynamicData
{
    int levelId = 0;
    bool isCompleted = false;
};

} // namespace jetwash
