#pragma once

// Where a player can stand in a level, found the way the character controller walks: from the
// spawn point, cell by cell over a grid, onto any surface no steeper than the slope limit that
// lies at most a step above the feet (or any height below: the body drops), wherever the
// standing capsule with its skin fits. Walls too tall to step over, gaps too narrow for the
// body, tops of things out of a step's reach and ground that only a fall into nothing leads
// to are never entered, so a pen of walls or a strip behind a wall has no places unless a way
// walks in. Cost: a ray and a few sphere tests per cell walked, within _area.

#include "engine/core/Math.h"
#include "game/content/PlayerReach.h"
#include "game/content/TriangleTree.h"

#include <vector>

namespace jetwash
{

struct WalkArea
{
    engine::Vector2 min{0.0f}; // x, z
    engine::Vector2 max{0.0f};
};

// Narrower than the body, so no wall is stepped through between two cells.
inline constexpr float kWalkCell = 0.3f;

// The feet of every place walked to, the spawn point's own first; none when the spawn point
// has no ground under it or the body does not fit there.
std::vector<engine::Vector3> StandingPlaces(const TriangleTree& _world, const engine::Vector3& _spawn,
                                            const PlayerReach& _player, const WalkArea& _area);

} // namespace jetwash
