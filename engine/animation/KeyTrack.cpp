/*
 * Stores rotation keys as unit quaternions sorted by time and samples between them. AddKey keeps
 * the order and the unit length that the sampling math depends on. Sample handles times outside
 * the keys first, then finds the segment and holds, slerps or uses squad. Signs are aligned while
 * sampling, not while storing.
 */
#include "engine/animation/KeyTrack.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

// The sign of _q that lies on the same hemisphere as _reference.
Quaternion Align(const Quaternion& _q, const Quaternion& _reference)
{
    // A quaternion and its negative are the same rotation, but a negative dot product would send
    // the interpolation the long way round.
    return glm::dot(_q, _reference) < 0.0f ? -_q : _q;
}

// Logarithm and exponential of unit quaternions, as pure (vector) quaternions.
Quaternion Log(const Quaternion& _q)
{
    const Vector3 v(_q.x, _q.y, _q.z);
    const float sinAngle = glm::length(v);
    // Near zero the axis is undefined and the division below would fail; no turn has logarithm 0.
    if (sinAngle < 1e-7f)
    {
        return Quaternion(0.0f, 0.0f, 0.0f, 0.0f);
    }
    // This is half the turn. A 90 degree turn about x has sine and w of about 0.707, which gives
    // 0.785 and the logarithm (0.785, 0, 0).
    const float angle = std::atan2(sinAngle, _q.w);
    const Vector3 l = v * (angle / sinAngle);
    return Quaternion(0.0f, l.x, l.y, l.z);
}

Quaternion Exp(const Quaternion& _q)
{
    const Vector3 v(_q.x, _q.y, _q.z);
    const float angle = glm::length(v);
    if (angle < 1e-7f)
    {
        return kIdentityRotation;
    }
    const Vector3 e = v * (std::sin(angle) / angle);
    return Quaternion(std::cos(angle), e.x, e.y, e.z);
}

// The inner control point of squad at _current, between its aligned neighbours.
Quaternion Intermediate(const Quaternion& _previous, const Quaternion& _current, const Quaternion& _next)
{
    // The conjugate is the inverse only for unit quaternions, which AddKey ensures.
    const Quaternion inverse = glm::conjugate(_current);
    const Quaternion a = Log(inverse * _next);
    const Quaternion b = Log(inverse * _previous);
    // Neighbours turned equally far in opposite directions cancel out: with +30 and -30 degrees
    // about one axis the sum is 0 and the control point is the key itself.
    const Quaternion sum(-(a.w + b.w) * 0.25f, -(a.x + b.x) * 0.25f, -(a.y + b.y) * 0.25f,
                         -(a.z + b.z) * 0.25f);
    return glm::normalize(_current * Exp(sum));
}

} // namespace

void RotationTrack::AddKey(float _time, const Quaternion& _value)
{
    const float length = glm::length(_value);
    // Bad keys are dropped silently. The negated comparison also catches a NaN length.
    if (!std::isfinite(_time) || !(length > 1e-6f) || !std::isfinite(length))
    {
        return;
    }
    const Quaternion unit = _value / length;
    auto at = std::lower_bound(keyList.begin(), keyList.end(), _time,
                               [](const Keyframe<Quaternion>& _key, float _t) { return _key.time < _t; });
    // Replacing a key at an equal time keeps times strictly increasing, so Sample never divides by
    // a zero segment.
    if (at != keyList.end() && at->time == _time)
    {
        at->value = unit;
        return;
    }
    keyList.insert(at, Keyframe<Quaternion>{_time, unit});
}

int RotationTrack::SegmentAt(float _time) const
{
    auto after = std::upper_bound(keyList.begin(), keyList.end(), _time,
                                  [](float _t, const Keyframe<Quaternion>& _key) { return _t < _key.time; });
    const int index = static_cast<int>(after - keyList.begin()) - 1;
    return std::clamp(index, 0, static_cast<int>(keyList.size()) - 1);
}

Quaternion RotationTrack::Sample(float _time) const
{
    if (keyList.empty())
    {
        return kIdentityRotation;
    }
    // Written as a negation so that a NaN time returns the first key.
    if (!(_time > keyList.front().time))
    {
        return keyList.front().value;
    }
    if (_time >= keyList.back().time)
    {
        return keyList.back().value;
    }
    // The time is now strictly between the first and last key, so key i + 1 exists.
    const int i = SegmentAt(_time);
    const int last = static_cast<int>(keyList.size()) - 1;
    const Quaternion q0 = keyList[static_cast<size_t>(i)].value;
    const Quaternion q1 = Align(keyList[static_cast<size_t>(i + 1)].value, q0);
    // Position within the segment, 0 to 1: keys at 1 and 3 with time 1.5 give 0.25.
    const float s = (_time - keyList[static_cast<size_t>(i)].time) /
                    (keyList[static_cast<size_t>(i + 1)].time - keyList[static_cast<size_t>(i)].time);
    switch (interpolation)
    {
    case Interpolation::Step:
        return q0;
    case Interpolation::Linear:
        return glm::normalize(glm::slerp(q0, q1, s));
    case Interpolation::Smooth:
        break;
    }
    // At the first and last key the control point is the key itself, so a track that turns
    // evenly about one axis turns at an even rate all the way.
    const Quaternion s0 =
        i > 0 ? Intermediate(Align(keyList[static_cast<size_t>(i - 1)].value, q0), q0, q1) : q0;
    const Quaternion s1 =
        i + 1 < last ? Intermediate(q0, q1, Align(keyList[static_cast<size_t>(i + 2)].value, q1)) : q1;
    const Quaternion outer = glm::slerp(q0, q1, s);
    const Quaternion inner = glm::slerp(s0, s1, s);
    // The weight is 0 at both ends, so the curve passes through the keys, and peaks at 0.5 in the
    // middle.
    return glm::normalize(glm::slerp(outer, inner, 2.0f * s * (1.0f - s)));
}

} // namespace engine
