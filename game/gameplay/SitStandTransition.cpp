/*
 * Moves a body between the standing and sitting postures, either at once through Place or over
 * several frames through Begin and Step. Begin only records the target radius and scale and clears
 * the progress; the body changes when the caller passes it to Step. Each Step starts from the
 * values the body has now, so a change begun halfway through another carries on without a jump.
 */
#include "game/gameplay/SitStandTransition.h"

#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"

#include <algorithm>

namespace jetwash
{

namespace
{
void SetRadii(const SitStandTransition::Body& _body, float _radius)
{
    if (_body.controller)
    {
        _body.controller->SetRadius(_radius);
    }
    if (_body.capsule)
    {
        _body.capsule->SetRadius(_radius);
    }
}
} // namespace

void SitStandTransition::Place(const Body& _body, bool _sitting)
{
    if (_body.transform)
    {
        _body.transform->SetLocalScale(_sitting ? engine::Vector3(sitScale) : engine::Vectors::one);
    }
    if (_sitting)
    {
        SetRadii(_body, sitRadius);
    }
}

// The spring's speed is cleared along with the progress, so nothing of an earlier change's motion
// is carried into this one.
void SitStandTransition::Begin(bool _sitting)
{
    radius = _sitting ? sitRadius : standRadius;
    scale = _sitting ? engine::Vector3(sitScale) : engine::Vectors::one;
    progress = 0.0f;
    radiusVelocity = 0.0f;
    transitioning = true;
}

void SitStandTransition::Step(const Body& _body, float _deltaTime)
{
    if (!transitioning)
    {
        return;
    }
    // 1. The progress, then the radius spring with a smoothing time that grows with it.
    progress = std::clamp(progress + _deltaTime / transitionDuration, 0.0f, 1.0f);
    if (_body.controller)
    {
        // The spring reads the controller's radius and writes the result to both parts, so the
        // capsule follows the controller. Without a controller, the capsule's radius changes only
        // at the end.
        SetRadii(_body, engine::Mathf::SmoothDamp(_body.controller->radius(), radius, radiusVelocity,
                                                  progress, _deltaTime));
    }
    // 2. The scale, the progress's share of the way that is left.
    if (_body.transform)
    {
        const engine::Vector3 current = _body.transform->localScale();
        // The share is of what is left, not of the whole way: at progress 0.5, a scale of 0.8
        // heading for 0.4 becomes 0.6.
        _body.transform->SetLocalScale(current + (scale - current) * progress);
    }
    // 3. At the end, exactly there.
    if (progress >= 1.0f)
    {
        SetRadii(_body, radius);
        if (_body.transform)
        {
            _body.transform->SetLocalScale(scale);
        }
        transitioning = false;
    }
}

} // namespace jetwash
