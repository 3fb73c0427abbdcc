#pragma once

// What the level checker must know of the player to tell where the jet reaches: the body in
// its two postures, how the character controller walks, how far the head pitches and the
// water flies, and the share of an object's dirt its completion needs. The gameplay fills it
// from its own player template, guns, water and cleaning rule (GamePlayerReach); the content
// layer only reads it.

#include "engine/core/Math.h"

namespace jetwash
{

// A posture of the body, in world metres from its feet.
struct BodyPosture
{
    float radius = 0.2f; // the capsule's
    float height = 1.8f;
    float eyeHeight = 1.6f;          // the head, about which the look pitches
    engine::Vector3 nozzle{0.0f};    // where the water leaves, in the head's space
    engine::Vector3 jet{0, 0, 1.0f}; // the water's direction there, unit length
};

struct PlayerReach
{
    BodyPosture standing;
    BodyPosture sitting;
    float skinWidth = 0.08f;     // kept between the capsule and what it touches
    float stepOffset = 0.3f;     // the highest step walked up
    float slopeLimit = 45.0f;    // degrees: steeper surfaces are walls
    float minimumPitch = -90.0f; // the head's pitch limits, degrees, down positive
    float maximumPitch = 90.0f;
    float jetCarry = 14.0f; // metres the water flies before it is gone
    float jetSpread = 5.0f; // degrees droplets leave off the jet's axis (the fan, stood up or not)
    // The cleaned share past which an object with this requiredCleanPercentage completes.
    float (*completionShare)(float _requiredCleanPercentage) = nullptr;
};

} // namespace jetwash
