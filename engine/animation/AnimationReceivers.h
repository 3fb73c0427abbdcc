#pragma once

// Interfaces a behaviour implements to hear from the animator on its object. The animator
// looks for them on the behaviours of the animated object (events) or of a float track's
// target (properties), with dynamic_cast, and calls every active and enabled one.

#include <string>

namespace engine
{

class AnimationEventReceiver
{
public:
    virtual ~AnimationEventReceiver() = default;
    // An event of the playing clip was reached; _name is the event's function name.
    virtual void OnAnimationEvent(const std::string& _name) = 0;
};

class AnimatedPropertyReceiver
{
public:
    virtual ~AnimatedPropertyReceiver() = default;
    // A float track's value for this frame.
    virtual void OnAnimatedFloat(const std::string& _property, float _value) = 0;
};

} // namespace engine
