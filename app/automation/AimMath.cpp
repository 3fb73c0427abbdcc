/*
 * Gets signed angles from atan2 and the jet's launch angle from the projectile equation, all in
 * degrees.
 */
#include "AimMath.h"

#include <cmath>

namespace jetwash
{

namespace
{
constexpr float kDegrees = 57.2957795f;
}

float YawOf(const engine::Vector3& _direction)
{
    return std::atan2(_direction.x, _direction.z) * kDegrees;
}

float ElevationOf(const engine::Vector3& _direction)
{
    return std::atan2(_direction.y, std::hypot(_direction.x, _direction.z)) * kDegrees;
}

std::optional<float> LaunchElevation(float _horizontal, float _height, float _speed, float _gravity)
{
    // Keeps the division below away from zero.
    if (_gravity <= 1e-6f || _horizontal <= 1e-6f)
    {
        return std::atan2(_height, _horizontal) * kDegrees;
    }
    const float v2 = _speed * _speed;
    const float root = v2 * v2 - _gravity * (_gravity * _horizontal * _horizontal + 2.0f * _height * v2);
    if (root < 0.0f)
    {
        return std::nullopt;
    }
    // The minus root gives the flatter arc: speed 10, gravity 10, 5 m away, level, gives 15
    // degrees, not 75.
    return std::atan((v2 - std::sqrt(root)) / (_gravity * _horizontal)) * kDegrees;
}

} // namespace jetwash
