/*
 * Converts between Euler degrees and quaternions, builds look rotations and supplies scalar
 * helpers for clamping, easing and angles. ToEuler undoes the product Euler builds, so the
 * multiplication order in one fixes the matrix elements read in the other. No state is kept here;
 * SmoothDamp's velocity lives with the caller, who passes it back on every step.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
float NormalizeDegrees(float _degrees)
{
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 below.
    float d = std::fmod(_degrees, 360.0f);
    if (d < 0.0f)
    {
        d += 360.0f;
    }
    // A tiny negative angle plus 360 can round to exactly 360, which would fall outside [0, 360).
    return d >= 360.0f ? 0.0f : d;
}
} // namespace

Quaternion Euler(const Vector3& _degrees)
{
    const Vector3 r = glm::radians(_degrees);
    const Quaternion qx = glm::angleAxis(r.x, Vectors::right);
    const Quaternion qy = glm::angleAxis(r.y, Vectors::up);
    const Quaternion qz = glm::angleAxis(r.z, Vectors::forward);
    return qy * qx * qz;
}

Vector3 ToEuler(const Quaternion& _rotation)
{
    // glm matrices are column-major: m[column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(_rotation));
    // This element is -sin(pitch); rounding can push it just past 1, where asin gives NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    // Beyond roughly 89.7 degrees of pitch, cos(pitch) nearly vanishes from both atan2 arguments,
    // so yaw and roll can't be told apart.
    if (std::abs(sinX) < 0.99999f)
    {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    else
    {
        // Looking straight up or down: put all of the turn into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {NormalizeDegrees(glm::degrees(x)), NormalizeDegrees(glm::degrees(y)),
            NormalizeDegrees(glm::degrees(z))};
}

Quaternion LookRotation(const Vector3& _forward, const Vector3& _up)
{
    const float length = glm::length(_forward);
    if (length < 1e-6f)
    {
        return kIdentityRotation;
    }
    const Vector3 f = _forward / length;
    Vector3 r = glm::cross(_up, f);
    // _up is parallel to the view direction or zero, so another axis stands in; for f = (0, 1, 0)
    // that is right, giving r = (0, 0, 1).
    if (glm::length(r) < 1e-6f)
    {
        r = glm::cross(std::abs(f.y) < 0.9f ? Vectors::up : Vectors::right, f);
    }
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

namespace Mathf
{
float Clamp(float _value, float _min, float _max)
{
    // std::clamp is undefined when max is below min; here min wins, so Clamp(5, 10, 0) gives 10.
    return std::clamp(_value, _min, std::max(_min, _max));
}
float Clamp01(float _value)
{
    return std::clamp(_value, 0.0f, 1.0f);
}
int Clamp(int _value, int _min, int _max)
{
    return std::clamp(_value, _min, std::max(_min, _max));
}
float Lerp(float _a, float _b, float _t)
{
    return _a + (_b - _a) * Clamp01(_t);
}

float SmoothDamp(float _current, float _target, float& _velocity, float _smoothTime, float _deltaTime,
                 float _maxSpeed)
{
    // Critically damped spring (Game Programming Gems 4, 1.10).
    const float smoothTime = std::max(0.0001f, _smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * _deltaTime;
    // Approximates e^-x without calling exp.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = _maxSpeed * smoothTime;
    const float change = std::clamp(_current - _target, -maxChange, maxChange);
    // Unclamped, the target is taken as it is rather than rebuilt from the change.
    const float target = change == _current - _target ? _target : _current - change;
    const float temp = (_velocity + omega * change) * _deltaTime;
    _velocity = (_velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // On reaching or passing the target, the value lands on it and the velocity ends at 0, which
    // prevents oscillation.
    if ((_target - _current > 0.0f) == (output > _target))
    {
        output = _target;
        _velocity = _deltaTime > 0.0f ? (output - _target) / _deltaTime : 0.0f;
    }
    return output;
}

int RoundToInt(float _value)
{
    return static_cast<int>(std::nearbyint(_value));
}

float DeltaAngle(float _current, float _target)
{
    // The remainder lies within (-360, 360), so one correction is enough: from 350 to 10 gives
    // -340, then 20.
    float delta = std::fmod(_target - _current, 360.0f);
    if (delta > 180.0f)
    {
        delta -= 360.0f;
    }
    else if (delta < -180.0f)
    {
        delta += 360.0f;
    }
    return delta;
}
} // namespace Mathf

} // namespace engine
