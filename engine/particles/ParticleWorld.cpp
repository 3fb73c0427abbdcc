/*
 * Steps the registered particle systems and then reports their strikes, in two separate passes.
 * Step copies the systems into handles, simulates them all, and has DeliverCollisions walk the
 * struckObjects each one gathered. A registration is held on both sides, as a pointer in systems
 * and as the system's own world pointer, and the two must change together. The raw pointers stay
 * valid because a system detaches itself in its destructor.
 */
#include "engine/particles/ParticleWorld.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine
{

ParticleWorld::ParticleWorld() = default;

ParticleWorld::~ParticleWorld()
{
    for (ParticleSystem* s : systems)
    {
        // A system may outlive this world, and its Detach would otherwise call into a destroyed
        // object.
        s->world = nullptr;
    }
}

ParticleWorld* ParticleWorld::Current()
{
    return CurrentInstance<ParticleWorld>::Current();
}

void ParticleWorld::Register(ParticleSystem& _system)
{
    // Registering twice must not add a second entry, which would simulate the system twice per
    // frame.
    if (_system.world == this)
    {
        return;
    }
    if (_system.world)
    {
        _system.world->Unregister(_system);
    }
    systems.push_back(&_system);
    _system.world = this;
}

void ParticleWorld::Unregister(ParticleSystem& _system)
{
    if (_system.world != this)
    {
        return;
    }
    // Erasing keeps the order of the others, and with it the order in which they are stepped.
    std::erase(systems, &_system);
    _system.world = nullptr;
}

void ParticleWorld::UpdateParticles()
{
    Step(Time::deltaTime());
}

void ParticleWorld::Step(float _deltaTime)
{
    // Callbacks may enable, disable or destroy systems; this frame runs the set as it was.
    running.assign(systems.begin(), systems.end());
    {
        // Nothing moves colliders while the systems cast; the callbacks after may.
        PhysicsQueryBatch casts;
        for (const Handle<ParticleSystem>& handle : running)
        {
            ParticleSystem* system = handle.get();
            if (system && system->world == this && system->isActiveAndEnabled())
            {
                system->Simulate(_deltaTime);
            }
        }
    }
    // Runs after the query batch has gone out of scope. A step of zero time delivers nothing,
    // since Simulate has cleared the events by then.
    for (const Handle<ParticleSystem>& handle : running)
    {
        DeliverCollisions(handle);
    }
    running.clear();
}

void ParticleWorld::DeliverCollisions(const Handle<ParticleSystem>& _system)
{
    // A callback may clear or remove the system (hiding its object) or hide the struck object;
    // all of it is checked before every call.
    for (size_t k = 0; _system && k < _system->struckObjects.size(); ++k)
    {
        GameObject* struck = _system->struckObjects[k].handle.get();
        if (!struck || struck->IsDestroying() || !struck->activeInHierarchy())
        {
            continue;
        }
        // Receivers are gathered as handles before the first call, because a callback may add or
        // remove components and upset a walk over the live list.
        receivers.clear();
        for (const auto& component : struck->components())
        {
            if (dynamic_cast<ParticleCollisionReceiver*>(component.get()))
            {
                receivers.emplace_back(component.get());
            }
        }
        for (const Handle<Behaviour>& handle : receivers)
        {
            Behaviour* behaviour = handle.get();
            ParticleSystem* system = _system.get();
            // Leaves only the inner loop; the outer condition then looks at the system and its
            // list again.
            if (!system || system->world != this || system->IsDestroying())
            {
                break;
            }
            if (behaviour && behaviour->isActiveAndEnabled())
            {
                // The cast succeeded when the receiver was gathered, so it holds for as long as
                // the handle is live.
                dynamic_cast<ParticleCollisionReceiver*>(behaviour)->OnParticleCollision(
                    system->gameObject());
            }
        }
    }
    receivers.clear();
}

} // namespace engine
