/*
 * Keeps one record per object and answers from it whether the object has stalled too often, or too
 * recently, to be tried now.
 */
#include "GiveUps.h"

namespace jetwash
{

void GiveUps::Record(int _object, int _cleaned, const std::string& _why, double _at)
{
    Entry& record = records[_object];
    // Cleaned texels of 500, 500 and 500 count 1, 2, 3; a fourth give-up at 620 starts over at 1.
    record.inARow = record.inARow > 0 && _cleaned == record.cleanedAt ? record.inARow + 1 : 1;
    record.cleanedAt = _cleaned;
    record.why = _why;
    record.at = _at;
}

bool GiveUps::Exhausted(int _object) const
{
    const auto record = records.find(_object);
    return record != records.end() && record->second.inARow >= kFruitlessTries;
}

bool GiveUps::SetAside(int _object, double _at) const
{
    const auto record = records.find(_object);
    return record != records.end() && _at - record->second.at < kSetAsideFor;
}

} // namespace jetwash
