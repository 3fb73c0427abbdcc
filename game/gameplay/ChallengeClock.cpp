/*
 * Counts a time limit down from Start through Tick, which returns true only on the step that uses
 * up the time, and formats seconds as text.
 */
#include "game/gameplay/ChallengeClock.h"

#include <algorithm>
#include <cmath>

namespace jetwash
{

void ChallengeClock::Start(float _seconds)
{
    isLimited = _seconds > 0.0f;
    left = std::max(_seconds, 0.0f);
    isOut = false;
}

bool ChallengeClock::Tick(float _deltaTime)
{
    if (!isLimited || isOut)
    {
        return false;
    }
    // A negative frame time counts as zero, so the clock never gains time.
    left = std::max(left - std::max(_deltaTime, 0.0f), 0.0f);
    isOut = left <= 0.0f;
    return isOut;
}

int ChallengeClock::SecondsLeft() const
{
    // Rounded up: 0.2 seconds left still reads 1.
    return static_cast<int>(std::ceil(left));
}

std::string ChallengeClock::Format(int _seconds)
{
    const int seconds = std::max(_seconds, 0);
    const int part = seconds % 60;
    // 65 gives "1:05".
    return std::to_string(seconds / 60) + (part < 10 ? ":0" : ":") + std::to_string(part);
}

} // namespace jetwash
