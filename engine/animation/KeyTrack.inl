#pragma once

// Template part of KeyTrack.h.

#include <algorithm>
#include <cmath>

namespace engine
{

template <class T> void KeyTrack<T>::AddKey(float _time, const T& _value)
{
    if (!std::isfinite(_time))
    {
        return;
    }
    auto at = std::lower_bound(keyList.begin(), keyList.end(), _time,
                               [](const Keyframe<T>& _key, float _t) { return _key.time < _t; });
    if (at != keyList.end() && at->time == _time)
    {
        at->value = _value;
        return;
    }
    keyList.insert(at, Keyframe<T>{_time, _value});
}

template <class T> int KeyTrack<T>::SegmentAt(float _time) const
{
    auto after = std::upper_bound(keyList.begin(), keyList.end(), _time,
                                  [](float _t, const Keyframe<T>& _key) { return _t < _key.time; });
    const int index = static_cast<int>(after - keyList.begin()) - 1;
    return std::clamp(index, 0, static_cast<int>(keyList.size()) - 1);
}

template <class T> T KeyTrack<T>::Tangent(int _index) const
{
    const int last = static_cast<int>(keyList.size()) - 1;
    const int before = std::max(_index - 1, 0);
    const int after = std::min(_index + 1, last);
    const float span = keyList[static_cast<size_t>(after)].time - keyList[static_cast<size_t>(before)].time;
    if (span <= 0.0f)
    {
        return T{};
    }
    return (keyList[static_cast<size_t>(after)].value - keyList[static_cast<size_t>(before)].value) / span;
}

template <class T> T KeyTrack<T>::Sample(float _time) const
{
    if (keyList.empty())
    {
        return T{};
    }
    if (!(_time > keyList.front().time)) // also catches NaN
    {
        return keyList.front().value;
    }
    if (_time >= keyList.back().time)
    {
        return keyList.back().value;
    }
    const int i = SegmentAt(_time);
    const Keyframe<T>& a = keyList[static_cast<size_t>(i)];
    const Keyframe<T>& b = keyList[static_cast<size_t>(i + 1)];
    const float h = b.time - a.time;
    const float s = (_time - a.time) / h;
    switch (interpolation)
    {
    case Interpolation::Step:
        return a.value;
    case Interpolation::Linear:
        return a.value + (b.value - a.value) * s;
    case Interpolation::Smooth:
        break;
    }
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return a.value * h00 + Tangent(i) * (h10 * h) + b.value * h01 + Tangent(i + 1) * (h11 * h);
}

} // namespace engine
