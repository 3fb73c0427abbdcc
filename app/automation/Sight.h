#pragma once

// Whether a nozzle at one point would see a dirt sample point: the ray towards it, within the
// washer's reach, strikes the object there, on the sample's own texels (so a face laid over
// another, such as trim on a panel, hides the dirt beneath); and how far a nozzle sprays. Holds
// nothing; cost one ray.

#include "DirtSamples.h"

#include "engine/core/Math.h"

namespace jetwash
{

class DirtyObject;

inline constexpr float kSprayRange =
    11.0f; // metres: closer than this, spray from where we stand (roofs from afar)
inline constexpr float kNearest = 1.0f; // metres from the nozzle: nearer dirt is sprayed from further back

bool SeesPoint(const DirtyObject& _object, const engine::Vector3& _from, const engine::Vector3& _point,
               const DirtSample& _sample);

} // namespace jetwash
