#pragma once

// Vectors, rotations and the small numeric helpers the game uses. Space is left-handed
// (+X right, +Y up, +Z forward); Euler angles are degrees applied roll (Z), then pitch (X),
// then yaw (Y): R = Ry * Rx * Rz.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine
{

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color
{
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const Color&) const = default;
};

namespace Vectors
{
inline constexpr Vector3 zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 forward{0.0f, 0.0f, 1.0f};
} // namespace Vectors

inline const Quaternion kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation from Euler angles in degrees.
Quaternion Euler(const Vector3& _degrees);
inline Quaternion Euler(float _x, float _y, float _z)
{
    return Euler(Vector3(_x, _y, _z));
}
// Euler angles in degrees, each in [0, 360).
Vector3 ToEuler(const Quaternion& _rotation);
// Rotation whose forward is _forward and whose up is as close to _up as it can be.
Quaternion LookRotation(const Vector3& _forward, const Vector3& _up = Vectors::up);

namespace Mathf
{
float Clamp(float _value, float _min, float _max);
float Clamp01(float _value);
int Clamp(int _value, int _min, int _max);
float Lerp(float _a, float _b, float _t); // _t clamped to 0..1
float SmoothDamp(float _current, float _target, float& _velocity, float _smoothTime, float _deltaTime,
                 float _maxSpeed = 1e30f);
// Nearest whole number, halves to the even neighbour.
int RoundToInt(float _value);
float DeltaAngle(float _current, float _target); // shortest signed difference in degrees
} // namespace Mathf

} // namespace engine
