#pragma once

// A clip: key-framed tracks for the transforms of the animated object and its children, float
// tracks for named properties, and named events at times of the clip. Tracks name their
// target by a path of child names below the animated object ("" is the object itself,
// "Rig/Camera" a grandchild). Clips are plain data, built once (by code or from level files)
// and shared read-only by any number of animators.

#include "engine/animation/KeyTrack.h"

#include <string>
#include <vector>

namespace engine
{

struct TransformCurves
{
    std::string path;
    VectorTrack position;   // local position
    RotationTrack rotation; // local rotation
    VectorTrack scale;      // local scale
};

struct FloatCurve
{
    std::string path;
    std::string property;
    FloatTrack track;
};

struct AnimationEvent
{
    float time = 0.0f;
    std::string functionName;
};

class AnimationClip
{
public:
    explicit AnimationClip(std::string _name = {}) : clipName(std::move(_name)) {}

    const std::string& name() const { return clipName; }

    // Looping clips wrap around and fire their events on every pass; others hold their last
    // pose once they reach the end.
    bool loop = false;

    // The explicit length, or, when none was set, the latest key or event time.
    float length() const;
    // A negative or non-finite length is ignored.
    void SetLength(float _seconds);

    // The curves of a target, created on first use. References stay valid until the next
    // call that creates curves.
    TransformCurves& Target(const std::string& _path);
    FloatTrack& Float(const std::string& _path, const std::string& _property);
    // Events are kept sorted by time; events at equal times fire in the order they were added.
    void AddEvent(float _time, std::string _functionName);

    const std::vector<TransformCurves>& transformCurves() const { return transforms; }
    const std::vector<FloatCurve>& floatCurves() const { return floats; }
    const std::vector<AnimationEvent>& events() const { return eventList; }

private:
    std::string clipName;
    float explicitLength = -1.0f;
    std::vector<TransformCurves> transforms;
    std::vector<FloatCurve> floats;
    std::vector<AnimationEvent> eventList;
};

} // namespace engine
