#pragma once

// Whether a nozzle at one point would see a dirt sample point: the ray towards it, within the
// washer's reach, strikes the object there, on the sample's own texels (so a face laid over
// another, such as trim on a panel, hides the dirt beneath). Holds nothing; cost one ray.

#include "DirtSamples.h"

#include "engine/core/Math.h"

namespace jetwash
{

class DirtyObject;

bool SeesPoint(const DirtyObject& _object, const engine::Vector3& _from, const engine::Vector3& _point,
               const DirtSample& _sample);

} // namespace jetwash
