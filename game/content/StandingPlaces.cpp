#include "game/content/StandingPlaces.h"

#include <cmath>
#include <deque>
#include <optional>
#include <unordered_set>

namespace jetwash
{

namespace
{
using engine::Vector3;

constexpr float kFallDepth = 200.0f;  // metres a body may drop onto something
constexpr float kFloorLevels = 0.1f;  // metres: floors closer than this in one cell are one place
constexpr size_t kMaxPlaces = 400000; // a bound on the walk, far above any level's ground

// The surface the feet come to at (x, z) from a floor at _fromY: the highest one below a step
// up, if it is flat enough to stand on.
std::optional<float> FloorBelow(const TriangleTree& _world, float _x, float _z, float _fromY,
                                const PlayerReach& _player)
{
    const Vector3 from(_x, _fromY + _player.stepOffset + 0.01f, _z);
    const std::optional<TreeHit> hit = _world.Ray(from, Vector3(0.0f, -1.0f, 0.0f), kFallDepth);
    if (!hit || std::fabs(hit->normal.y) < std::cos(glm::radians(_player.slopeLimit)))
    {
        return std::nullopt;
    }
    return from.y - hit->distance;
}

// The standing capsule with its skin, lifted by a step (lower things are stepped onto), fits.
bool BodyFits(const TriangleTree& _world, const Vector3& _feet, const PlayerReach& _player)
{
    const float radius = _player.standing.radius + _player.skinWidth;
    const float lowest = _player.stepOffset + radius;
    const float highest = std::max(lowest, _player.standing.height - radius);
    for (float y = lowest;; y = std::min(highest, y + radius))
    {
        if (_world.Touches(_feet + Vector3(0.0f, y, 0.0f), radius))
        {
            return false;
        }
        if (y >= highest)
        {
            return true;
        }
    }
}

struct Cell
{
    int x;
    int z;
};

std::uint64_t Key(int _x, int _z, float _floor)
{
    const auto level = static_cast<std::int64_t>(std::lround(_floor / kFloorLevels));
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(_x)) << 44) ^
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(_z)) << 22) ^
           static_cast<std::uint64_t>(level & 0x3fffff);
}
} // namespace

std::vector<Vector3> StandingPlaces(const TriangleTree& _world, const Vector3& _spawn,
                                    const PlayerReach& _player, const WalkArea& _area)
{
    const int columns = static_cast<int>(std::ceil((_area.max.x - _area.min.x) / kWalkCell));
    const int rows = static_cast<int>(std::ceil((_area.max.y - _area.min.y) / kWalkCell));
    const auto centreOf = [&](int _x, int _z)
    {
        return engine::Vector2(_area.min.x + (static_cast<float>(_x) + 0.5f) * kWalkCell,
                               _area.min.y + (static_cast<float>(_z) + 0.5f) * kWalkCell);
    };

    // 1. The spawn point itself, where the level puts the player.
    std::vector<Vector3> places;
    const std::optional<float> spawnFloor = FloorBelow(_world, _spawn.x, _spawn.z, _spawn.y, _player);
    if (!spawnFloor || !BodyFits(_world, {_spawn.x, *spawnFloor, _spawn.z}, _player))
    {
        return places;
    }
    places.push_back({_spawn.x, *spawnFloor, _spawn.z});
    std::deque<std::pair<Cell, float>> walk;
    std::unordered_set<std::uint64_t> seen;
    const Cell start{static_cast<int>(std::floor((_spawn.x - _area.min.x) / kWalkCell)),
                     static_cast<int>(std::floor((_spawn.z - _area.min.y) / kWalkCell))};
    walk.push_back({start, *spawnFloor});
    seen.insert(Key(start.x, start.z, *spawnFloor));

    // 2. Cell by cell to the four neighbours, as far as the body walks.
    const Cell ways[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!walk.empty() && places.size() < kMaxPlaces)
    {
        const auto [cell, floor] = walk.front();
        walk.pop_front();
        for (const Cell& way : ways)
        {
            const Cell next{cell.x + way.x, cell.z + way.z};
            if (next.x < 0 || next.z < 0 || next.x >= columns || next.z >= rows)
            {
                continue;
            }
            const engine::Vector2 at = centreOf(next.x, next.z);
            const std::optional<float> nextFloor = FloorBelow(_world, at.x, at.y, floor, _player);
            if (!nextFloor || !seen.insert(Key(next.x, next.z, *nextFloor)).second)
            {
                continue;
            }
            const Vector3 feet(at.x, *nextFloor, at.y);
            if (BodyFits(_world, feet, _player))
            {
                places.push_back(feet);
                walk.push_back({next, *nextFloor});
            }
        }
    }
    return places;
}

} // namespace jetwash
