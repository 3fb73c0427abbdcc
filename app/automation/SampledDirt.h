#pragma once

// The dirt sample points of each cleanable object (DirtSamples), by the object's index in the
// cleaning manager's list: built from its mesh and dirt mask the first time they are asked for,
// and built again finer when every point is clean but the object is not. Owns the points; cost
// of a build linear in the mesh plus the (capped) points, nothing per frame.

#include "DirtSamples.h"

#include <map>
#include <string>
#include <vector>

namespace jetwash
{

class DirtyObject;

struct ObjectSamples
{
    std::vector<DirtSample> samples;
    float cell = 0.0f;
    int rebuilds = 0;

    // The dirt left lies between the points: sample a finer grid next time (a few times at most).
    void Refine();
};

class SampledDirt
{
public:
    // The object's points, built now if they are not yet (none while it has no mesh or mask).
    ObjectSamples& Of(int _object);
    void Clear() { objects.clear(); }

    // For a failure line: the object's share cleaned and its progress bar, and the middle and
    // extent of its sampled points still dirty, in world metres.
    std::string DirtLeftOn(int _index, const DirtyObject& _object) const;

private:
    std::map<int, ObjectSamples> objects;
};

} // namespace jetwash
