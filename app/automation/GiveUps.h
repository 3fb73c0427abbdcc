#pragma once

// The objects the autoplayer gave up on for the others: how often in a row (with no dirt off the
// object between the give-ups), the last reason, and when, so that it waits kSetAsideFor game
// seconds behind the others. Owns only those records; cost a map look-up per question.

#include <map>
#include <string>

namespace jetwash
{

inline constexpr int kFruitlessTries = 3; // give-ups in a row, no dirt off between, before an object is left
inline constexpr double kSetAsideFor = 120.0; // game seconds a stalled object waits behind the others

class GiveUps
{
public:
    // _cleaned: the object's cleaned texels now; the same as at the last give-up makes it one more in a row.
    void Record(int _object, int _cleaned, const std::string& _why, double _at);
    // Given up kFruitlessTries times in a row.
    bool Exhausted(int _object) const;
    // Given up less than kSetAsideFor before _at.
    bool SetAside(int _object, double _at) const;
    // The last reason; the object must have been given up.
    const std::string& Why(int _object) const { return records.at(_object).why; }
    void Clear() { records.clear(); }

private:
    struct Entry
    {
        int inARow = 0;     // with no dirt off the object between them
        int cleanedAt = -1; // its cleaned texels at the last give-up
        std::string why;    // the last reason
        double at = 0.0;    // game time of the last give-up
    };

    std::map<int, Entry> records;
};

} // namespace jetwash
