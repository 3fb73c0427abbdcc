/*
 * Sizes the cleaned list to one false entry per object, treating a negative count as zero.
 */
#include "game/core/GameData.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <string>

namespace jetwash
{

GameData::GameData(int _totalObjects)
{
    engine::Debug::Log("Total objects are: " + std::to_string(_totalObjects));
    cleanedObjects.assign(static_cast<size_t>(std::max(0, _totalObjects)), false);
}

} // namespace jetwash
