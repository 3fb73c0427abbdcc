#pragma once

// The water of a washer gun: a particle system on the gun's nozzle object that shoots a fan of
// droplets along the nozzle's +Z, far enough to wash what stands 10 to 15 metres away, and
// reports its strikes to what it hits on the level's layers (never the player's own capsule,
// which lives on the ignore-raycast layer). A small splash of mist sits where the jet meets a
// surface. The object starts inactive; the cleaning manager shows it when the washer is on.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine
{
class GameObject;
class ParticleSystem;
} // namespace engine

namespace jetwash
{

// 16 m/s for 0.9 s: the droplets carry about 14 m and fall a metre on the way.
inline constexpr float kJetSpeed = 16.0f;
inline constexpr float kJetLifetime = 0.9f;
inline constexpr float kJetGravity = 0.25f;
inline constexpr float kJetConeAngle = 5.0f; // degrees the droplets leave off the nozzle's axis

// Keeps the splash where the jet's centre line first meets a collider: a few short casts along
// the droplets' arc each frame while the jet plays, and the splash emits only while there is a hit.
// Cost: at most kArcSegments ray casts a frame.
class WaterSplash : public engine::Behaviour
{
public:
    static constexpr int kArcSegments = 8;

    engine::Handle<engine::ParticleSystem> jet;
    engine::Handle<engine::ParticleSystem> splash; // on a child of the jet's object

    void LateUpdate() override;

    bool striking() const { return hitting; }

private:
    bool hitting = false;
};

// Adds the jet, its splash child ("Splash") and the WaterSplash to _nozzle and hides it.
engine::ParticleSystem& AddWaterJet(engine::GameObject& _nozzle);

} // namespace jetwash
