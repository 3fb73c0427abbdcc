#pragma once

// The frame system that runs every enabled particle system on an active object in the World's
// UpdateParticles hook (frame step 7): it advances each system by the scaled frame time, in the
// order the systems were enabled, and then delivers the frame's collision callbacks, so every
// receiver sees the strikes of all systems. The casts of a frame share one physics query batch
// (colliders are placed once, not before every cast). Particle systems join the newest live
// particle world when they are enabled and leave it when disabled or destroyed. The runner owns
// one and adds it to the world. Main thread only.

#include "engine/base/CurrentInstance.h"
#include "engine/core/Handle.h"
#include "engine/scene/World.h"

#include <vector>

namespace engine
{

class Behaviour;
class ParticleSystem;

class ParticleWorld final : public FrameSystem
{
public:
    ParticleWorld();
    ~ParticleWorld() override; // detaches the systems still registered
    ParticleWorld(const ParticleWorld&) = delete;
    ParticleWorld& operator=(const ParticleWorld&) = delete;

    static ParticleWorld* Current();

    void UpdateParticles() override;
    // One frame of _deltaTime seconds: every system moves, then the callbacks run.
    void Step(float _deltaTime);

    void Register(ParticleSystem& _system);
    void Unregister(ParticleSystem& _system);
    int systemCount() const { return static_cast<int>(systems.size()); }

private:
    void DeliverCollisions(const Handle<ParticleSystem>& _system);

    std::vector<ParticleSystem*> systems;
    // Reused from frame to frame, so a frame allocates nothing.
    std::vector<Handle<ParticleSystem>> running;
    std::vector<Handle<Behaviour>> receivers;
    CurrentInstance<ParticleWorld> registration{*this};
};

} // namespace engine
