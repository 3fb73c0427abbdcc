#pragma once

// Key-framed values over time: floats and vectors with smooth (cubic Hermite with
// Catmull-Rom tangents), linear or stepped interpolation, and rotations with squad.
// Sampling passes exactly through every key and holds the first and last values outside
// the keyed range. Keys are kept sorted by time; adding a key at an existing time replaces
// it. Sampling costs O(log keys) and does not allocate.

#include "engine/core/Math.h"

#include <vector>

namespace engine
{

enum class Interpolation
{
    Smooth, // cubic Hermite; the tangent at a key follows its neighbours
    Linear,
    Step // holds each key's value until the next key
};

template <class T> struct Keyframe
{
    float time = 0.0f;
    T value{};
};

template <class T> class KeyTrack
{
public:
    Interpolation interpolation = Interpolation::Smooth;

    void AddKey(float _time, const T& _value);
    bool empty() const { return keyList.empty(); }
    int keyCount() const { return static_cast<int>(keyList.size()); }
    const std::vector<Keyframe<T>>& keys() const { return keyList; }
    float endTime() const { return keyList.empty() ? 0.0f : keyList.back().time; }

    // The value at _time. An empty track yields T{}.
    T Sample(float _time) const;

private:
    // Index of the last key at or before _time, clamped to the keyed range.
    int SegmentAt(float _time) const;
    T Tangent(int _index) const;

    std::vector<Keyframe<T>> keyList;
};

using FloatTrack = KeyTrack<float>;
using VectorTrack = KeyTrack<Vector3>;

class RotationTrack
{
public:
    Interpolation interpolation = Interpolation::Smooth; // Smooth = squad, Linear = slerp

    void AddKey(float _time, const Quaternion& _value);
    void AddKeyEuler(float _time, const Vector3& _degrees) { AddKey(_time, Euler(_degrees)); }
    bool empty() const { return keyList.empty(); }
    int keyCount() const { return static_cast<int>(keyList.size()); }
    const std::vector<Keyframe<Quaternion>>& keys() const { return keyList; }
    float endTime() const { return keyList.empty() ? 0.0f : keyList.back().time; }

    // Identity for an empty track; always a unit quaternion.
    Quaternion Sample(float _time) const;

private:
    int SegmentAt(float _time) const;

    // Stored normalised, each on the same hemisphere as its predecessor, so neighbouring
    // keys always interpolate along the short way.
    std::vector<Keyframe<Quaternion>> keyList;
};

} // namespace engine

#include "engine/animation/KeyTrack.inl"
