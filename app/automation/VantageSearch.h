#pragma once

// Where to stand to spray an object: places on three rings around it and in front of its dirt
// here and there, where the body fits, each tried standing and sitting and scored by the dirt
// points (thinned to a few hundred, failed ones left out) the nozzle would see from there, less a
// little for the walk. Holds nothing; cost up to a few thousand rays, so it runs at most twice a
// game second.

#include "engine/core/Math.h"

#include <optional>
#include <vector>

namespace engine
{
class CharacterController;
}

namespace jetwash
{

class DirtyObject;
class FailedPoints;
struct ObjectSamples;

struct Vantage
{
    engine::Vector3 place{0.0f}; // on the ground, at the height the player stands
    bool sitting = false;
    std::vector<int> samples; // the dirt points it was chosen for, by index
};

// _index: the object's in the cleaning manager's list; _standing: where the player is now;
// _body: the player's capsule (BodyFits); _at: game time. None when no place sees any dirt.
std::optional<Vantage> FindVantage(const DirtyObject& _object, int _index, const ObjectSamples& _samples,
                                   const FailedPoints& _failed, const engine::Vector3& _standing,
                                   const engine::CharacterController* _body, double _at);

} // namespace jetwash
