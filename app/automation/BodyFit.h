#pragma once

// Whether the player's body can stand at a place: a sphere of the capsule's girth (with the
// skin it keeps) let down from above meets nothing higher than a step there. A thin ray would
// find the ground in gaps the body cannot stand in, such as between a plane's nose and its
// spinner. Holds nothing; cost one sphere cast.

#include "engine/core/Math.h"

namespace engine
{
class CharacterController;
}

namespace jetwash
{

// _body: the player's capsule at its girth now, or none for a default girth.
bool BodyFits(const engine::CharacterController* _body, const engine::Vector3& _place);

} // namespace jetwash
