#pragma once

// Getting the player to a place from which an object's dirt is in sight (VantageSearch) by
// pushing the movement stick: on arrival it takes the posture the place was chosen for and lets
// the aim look around; a place whose dirt does not show after all, or one it cannot get to, has
// its points marked failed. Stuck on the way (no headway in 1.5 s), it steps back out of what
// stopped it, then walks along it, one side and then the other for longer, before it writes the
// place off; after kVantageMisses searches in a row that find no place, it says so.
//
// Owns the place it walks to and the state of the walk; uses the sampled dirt, the failed points,
// the fingers and the aim it is given, which must outlive it. Cost: a frame's step is a few
// flops; a search (VantageSearch) runs at most twice a game second, and only without a place.

#include "VantageSearch.h"

#include "engine/core/Math.h"

#include <optional>

namespace jetwash
{

class Aimer;
class FailedPoints;
class Fingers;
class GameController;
class SampledDirt;

class Navigator
{
public:
    Navigator(SampledDirt& _sampledDirt, FailedPoints& _failed, Fingers& _fingers, Aimer& _aimer)
        : sampledDirt(_sampledDirt), failed(_failed), fingers(_fingers), aimer(_aimer)
    {
    }

    // One frame on the way to a place for the object (_at: game time); false once
    // kVantageMisses searches in a row, every point fresh, found no place: the object is to be
    // given up.
    bool MoveTo(int _object, const GameController& _level, double _at);
    bool HasPlace() const { return vantage.has_value(); }
    // Forgets the place; the walk goes on as it was (a back-off runs out).
    void DropPlace() { vantage.reset(); }
    // For a new object: no place, its posture not yet tried, no failed searches counted.
    void StartOver()
    {
        vantage.reset();
        postureTried = false;
        misses = 0;
    }

private:
    SampledDirt& sampledDirt;
    FailedPoints& failed;
    Fingers& fingers;
    Aimer& aimer;

    std::optional<Vantage> vantage;
    int misses = 0; // searches in a row that found no place for the target
    double nextVantageSearch = 0.0;
    bool postureTried = false;
    double arrivedAt = -1.0;           // game time it reached the place
    engine::Vector3 walkHeading{0.0f}; // where the stick last pushed, on the ground
    double backOffUntil = -1.0;        // game time: after a stall, walking back the way it came
    double detourUntil = -1.0;         // game time: then sideways along what stopped it
    engine::Vector3 detourHeading{0.0f};
    int stalls = 0; // stalls on the way to the current place
    engine::Vector3 walkCheckPos{0.0f};
    double walkCheckAt = 0.0;
};

} // namespace jetwash
