#pragma once

namespace jetwash
{

// The game's modes. The value is also the mode's index in LevelManager::modesData and in the
// menu's mode buttons.

enum class ModeType : int
{
    StoryMode = 0,
    ChallengeMode = 1,
    VehicleMode = 2,
    HouseMode = 3,
    AirFlyingMode = 4
};

constexpr int kModeTypeCount = 5;

} // namespace jetwash
