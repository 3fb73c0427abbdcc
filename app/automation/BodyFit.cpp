/*
 * Sweeps a sphere down past the place and compares the height of what it meets with the place's
 * own.
 */
#include "BodyFit.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

namespace jetwash
{

bool BodyFits(const engine::CharacterController* _body, const engine::Vector3& _place)
{
    using engine::Vector3;
    const float radius = _body ? _body->worldRadius() + _body->skinWidth() : 0.3f;
    engine::RaycastHit ground;
    // Meeting nothing also counts as fitting. For a place at height 2, contact up to 2.3 passes.
    return !engine::Physics::SphereCast(
               _place + Vector3(0.0f, 5.0f, 0.0f), radius, Vector3(0.0f, -1.0f, 0.0f), ground, 10.0f,
               engine::kDefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore) ||
           ground.point.y <= _place.y + 0.3f;
}

} // namespace jetwash
