#pragma once

// The aim: picks a point of an object's dirt that the nozzle sees from where the player stands
// (the nearest to the look first, points that failed lately last), turns the look onto it
// allowing for the jet's drop, switches the washer on when the look is close, and lets the point
// go when it comes clean, when the look cannot get onto it, or when the water does not shift it
// (those go to the failed points).
//
// Owns the point aimed at and when the next search may run; uses the sampled dirt, the failed
// points and the fingers it is given, which must outlive it. Cost: a search filters the object's
// samples and casts up to kCandidateRays rays, at most four times a game second; aiming a frame
// is a few flops and a drag of the look pad.

#include "engine/core/Math.h"

namespace jetwash
{

class FailedPoints;
class Fingers;
class SampledDirt;

class Aimer
{
public:
    Aimer(SampledDirt& _sampledDirt, FailedPoints& _failed, Fingers& _fingers)
        : sampledDirt(_sampledDirt), failed(_failed), fingers(_fingers)
    {
    }

    // It holds a point of the object.
    bool On(int _object) const { return aim.object == _object && aim.sample >= 0; }
    bool SearchDue(double _at) const { return _at >= nextSearch; }
    // _at: game time. Looks for a point of the object to aim at; true when it found one.
    bool Choose(int _object, double _at);
    // One frame of turning onto the point held, and spraying when close.
    void AimAndSpray(double _at);
    void Drop() { aim = {}; }
    // No search before _at (game time), while the player's posture changes.
    void HoldSearchUntil(double _at) { nextSearch = _at; }
    int sample() const { return aim.sample; } // -1 when it holds none

private:
    struct Aim
    {
        int object = -1;
        int sample = -1;
        engine::Vector3 point{0.0f};
        double since = 0.0;       // game time it was chosen
        double aimedSince = -1.0; // game time the look first held on it
        int cleanedAtAim = 0;     // the object's cleaned texels when the look held on it
    };

    SampledDirt& sampledDirt;
    FailedPoints& failed;
    Fingers& fingers;
    Aim aim;
    double nextSearch = 0.0;
};

} // namespace jetwash
