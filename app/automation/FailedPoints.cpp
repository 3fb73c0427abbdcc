/*
 * Looks up failures by object and sample, and counts one only while it is younger than kFailedFor.
 */
#include "FailedPoints.h"

#include <iterator>

namespace jetwash
{

bool FailedPoints::Avoided(int _object, int _sample, double _at) const
{
    const auto failedAt = failed.find({_object, _sample});
    return failedAt != failed.end() && _at - failedAt->second < kFailedFor;
}

void FailedPoints::ForgetObject(int _object)
{
    for (auto entry = failed.begin(); entry != failed.end();)
    {
        // erase returns the following entry, so the walk goes on without touching the removed one.
        entry = entry->first.first == _object ? failed.erase(entry) : std::next(entry);
    }
}

} // namespace jetwash
