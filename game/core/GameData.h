#pragma once

// The saved state of a level in progress: which objects are clean, where the player stands
// and looks, and whether the player sits. Public fields, in save-file order.

#include "engine/core/Math.h"

#include <vector>

namespace jetwash
{

struct GameData
{
    // Empty record, as a save file fills it.
    GameData() = default;
    // A fresh state for a level of _totalObjects cleanable objects, none clean.
    explicit GameData(int _totalObjects);

    std::vector<bool> cleanedObjects;
    engine::Vector3 playerPos{0.0f};
    engine::Vector3 playerRot{0.0f}; // degrees: x head pitch, y yaw, z carried along
    bool isSit = false;

    bool operator==(const GameData&) const = default;
};

} // namespace jetwash
