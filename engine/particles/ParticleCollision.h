#pragma once

// What a particle system reports when one of its particles strikes a collider, and the
// interface a behaviour implements to hear about it. Once per frame, after every particle
// system has moved, the particle world calls OnParticleCollision on each active and enabled
// receiver of each object that was struck, once per particle system that struck it, with that
// system's scene object. The receiver then fetches the events with
// ParticleSystem::GetCollisionEvents(struckObject, list).

#include "engine/core/Math.h"

namespace engine
{

class Collider;
class GameObject;

struct ParticleCollisionEvent
{
    Vector3 intersection{0.0f}; // world point where the particle met the collider
    Vector3 normal{0.0f};       // surface normal there, facing the particle
    Vector3 velocity{0.0f};     // the particle's velocity as it struck
    // The collider struck; valid while its object lives (at least until the end of the frame).
    Collider* colliderComponent = nullptr;
};

class ParticleCollisionReceiver
{
public:
    virtual ~ParticleCollisionReceiver() = default;
    // _other is the scene object of the particle system whose particles struck this object.
    virtual void OnParticleCollision(GameObject& _other) = 0;
};

} // namespace engine
