#pragma once

// Angles for aiming the player's look (degrees; left-handed, +Y up, +Z forward): the yaw and
// elevation of a direction, its part on the ground, and the launch elevation a jet needs to land
// on a point when gravity bends it. Pure functions, a few flops each.

#include "engine/core/Math.h"

#include <optional>

namespace jetwash
{

// On the ground: the vertical part dropped.
inline engine::Vector3 Flat(engine::Vector3 _v)
{
    _v.y = 0.0f;
    return _v;
}

// About +Y, 0 along +Z, positive towards +X (a turn to the right).
float YawOf(const engine::Vector3& _direction);
// Above the horizontal, positive up.
float ElevationOf(const engine::Vector3& _direction);

// The lower elevation at which a jet leaving at _speed lands _horizontal metres away and
// _height metres up under a downward _gravity (m/s², >= 0); none when out of reach. With no
// gravity it is the straight line's elevation.
std::optional<float> LaunchElevation(float _horizontal, float _height, float _speed, float _gravity);

} // namespace jetwash
