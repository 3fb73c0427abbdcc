#pragma once

// The dirt points (an object's sample by index) that the aim or a walk failed on: the look could
// not get onto one, the water did not shift it, or a place promised to show it did not. Each is
// avoided for kFailedFor game seconds, then tried again. Owns only the points and when each
// failed; cost a map look-up per question.

#include <cstddef>
#include <map>
#include <utility>

namespace jetwash
{

inline constexpr double kFailedFor = 40.0; // game seconds a failed point is avoided

class FailedPoints
{
public:
    void Mark(int _object, int _sample, double _at) { failed[{_object, _sample}] = _at; }
    // It failed less than kFailedFor before _at.
    bool Avoided(int _object, int _sample, double _at) const;
    // Forgets every point on the object, for a fresh start when it comes round again.
    void ForgetObject(int _object);
    void Clear() { failed.clear(); }
    size_t size() const { return failed.size(); }

private:
    std::map<std::pair<int, int>, double> failed; // (object, sample) -> game time it failed
};

} // namespace jetwash
