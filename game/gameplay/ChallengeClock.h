#pragma once

// The countdown of a timed challenge level: the level's totalTime in seconds of play, counted
// on game time, so the pause panel (time scale 0) stops it. Without a limit it never runs out.

#include <string>

namespace jetwash
{

class ChallengeClock
{
public:
    // _seconds <= 0: no limit.
    void Start(float _seconds);
    // Counts _deltaTime off; true on the one step that reaches zero.
    bool Tick(float _deltaTime);

    bool limited() const { return isLimited; }
    bool ranOut() const { return isOut; }
    // Whole seconds left, rounded up, so 0:00 shows only once the time is up.
    int SecondsLeft() const;

    // "m:ss".
    static std::string Format(int _seconds);

private:
    float left = 0.0f;
    bool isLimited = false;
    bool isOut = false;
};

} // namespace jetwash
