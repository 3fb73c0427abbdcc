#pragma once

namespace jetwash
{

// The player's two progress counters as the level manager reads and advances them. The game
// manager implements it over the live player record; the Set operations add their argument.

class LevelProgress
{
public:
    virtual ~LevelProgress() = default;
    virtual int GetCompletedStoryLevel() const = 0;
    virtual void SetCompletedStoryLevel(int _value) = 0;
    virtual int GetCompletedChallengeLevel() const = 0;
    virtual void SetCompletedChallengeLevel(int _value) = 0;
};

} // namespace jetwash
