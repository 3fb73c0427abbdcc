/*
 * Builds a clip's tracks and events and works out how long it lasts. Target and Float search for
 * an existing entry before adding one, so a path, or a path and property, has a single entry.
 * AddEvent keeps the list sorted, which lets length take the last event as the latest.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine
{

float AnimationClip::length() const
{
    // Zero counts as an explicit length; only the initial -1 means unset.
    if (explicitLength >= 0.0f)
    {
        return explicitLength;
    }
    float end = 0.0f;
    for (const TransformCurves& t : transforms)
    {
        end = std::max({end, t.position.endTime(), t.rotation.endTime(), t.scale.endTime()});
    }
    for (const FloatCurve& f : floats)
    {
        end = std::max(end, f.track.endTime());
    }
    if (!eventList.empty())
    {
        end = std::max(end, eventList.back().time);
    }
    return end;
}

void AnimationClip::SetLength(float _seconds)
{
    if (std::isfinite(_seconds) && _seconds >= 0.0f)
    {
        explicitLength = _seconds;
    }
}

TransformCurves& AnimationClip::Target(const std::string& _path)
{
    for (TransformCurves& t : transforms)
    {
        if (t.path == _path)
        {
            return t;
        }
    }
    transforms.push_back(TransformCurves{_path, {}, {}, {}});
    return transforms.back();
}

FloatTrack& AnimationClip::Float(const std::string& _path, const std::string& _property)
{
    for (FloatCurve& f : floats)
    {
        if (f.path == _path && f.property == _property)
        {
            return f.track;
        }
    }
    floats.push_back(FloatCurve{_path, _property, {}});
    return floats.back().track;
}

void AnimationClip::AddEvent(float _time, std::string _functionName)
{
    if (!std::isfinite(_time))
    {
        return;
    }
    _time = std::max(_time, 0.0f);
    // Finds the first later event, so adding 0.5 to events at 0.5 and 1.0 inserts between them.
    auto at = std::upper_bound(eventList.begin(), eventList.end(), _time,
                               [](float _t, const AnimationEvent& _event) { return _t < _event.time; });
    eventList.insert(at, AnimationEvent{_time, std::move(_functionName)});
}

} // namespace engine
