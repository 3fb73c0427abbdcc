/*
 * Simulates one system's particles, collects their collision events and prepares what the renderer
 * draws. Enabling registers the system and its batch; each Simulate then drops the old events,
 * plans all moves, casts and applies them, adds newborns and refills the batch. During a step,
 * live and moves are parallel arrays, so a removal must change both alike. Queued events point
 * into struckObjects by index, so those two lists are cleared together.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/particles/ParticleWorld.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
constexpr float kTwoPi = 6.28318530718f;
// The tangent used for the cone's slope grows without bound towards 90 degrees; at 89 it is about
// 57.
constexpr float kMaxConeAngle = 89.0f;
// A bounced particle restarts this far off the surface, so its next cast does not begin on it.
constexpr float kBounceLift = 1e-3f;
constexpr float kMinCastLength = 1e-6f;
} // namespace

// Relies on seed being declared before random in the class, so that it already holds its value
// here.
ParticleSystem::ParticleSystem() : random(seed)
{
}

ParticleSystem::~ParticleSystem()
{
    Detach();
}

void ParticleSystem::Play()
{
    // Calling this while playing, or while earlier particles are still in flight, continues the
    // random sequence instead of restarting it.
    if (!playing && live.empty())
    {
        random.Seed(seed);
        emissionDebt = 0.0f;
    }
    playing = true;
    // Reserving up to the cap spares emission from reallocating, unless maxParticles is raised
    // later.
    live.reserve(static_cast<size_t>(std::max(main.maxParticles, 0)));
}

void ParticleSystem::Stop(bool _clear)
{
    playing = false;
    emissionDebt = 0.0f;
    if (_clear)
    {
        Clear();
    }
}

void ParticleSystem::Clear()
{
    live.clear();
    ClearEvents();
    // Only Emit and a step with positive time refill the batch, so without this the removed
    // particles would stay in it until then.
    drawBatch.particles.clear();
}

void ParticleSystem::Emit(int _count)
{
    // Lowering the cap below the live count makes room negative: a cap of 100 with 120 alive gives
    // -20, and nothing is emitted.
    const int room = std::max(main.maxParticles, 0) - particleCount();
    const int count = std::min(_count, room);
    if (count <= 0)
    {
        return;
    }
    const Vector3 origin = transform().position();
    const Quaternion rotation = transform().rotation();
    for (int i = 0; i < count; ++i)
    {
        // Age zero makes Spawn skip the initial move, so these particles are neither cast nor
        // accelerated until the next step.
        Spawn(origin, rotation, 0.0f, Vectors::zero);
    }
    FillBatch();
}

void ParticleSystem::SetRandomSeed(std::uint32_t _seed)
{
    seed = _seed;
    random.Seed(seed);
}

int ParticleSystem::GetCollisionEvents(const GameObject& _struck,
                                       std::vector<ParticleCollisionEvent>& _out) const
{
    _out.clear();
    int index = -1;
    for (size_t i = 0; i < struckObjects.size(); ++i)
    {
        // An address can be reused after an object is destroyed, so a match counts only while the
        // handle taken at the strike still tests true.
        if (struckObjects[i].object == &_struck && struckObjects[i].handle)
        {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0)
    {
        return 0;
    }
    for (const QueuedEvent& e : events)
    {
        if (e.struck == index)
        {
            _out.push_back(e.event);
        }
    }
    return static_cast<int>(_out.size());
}

void ParticleSystem::Simulate(float _deltaTime)
{
    // Done before the time check, so a step of zero length also discards the previous events while
    // leaving the particles as they are.
    ClearEvents();
    // The negated comparison also rejects NaN.
    if (!(_deltaTime > 0.0f) || !std::isfinite(_deltaTime))
    {
        return;
    }
    const Vector3 gravity = Physics::gravity() * main.gravityModifier;
    castWorld = PhysicsWorld::Current(); // the same for the whole step: no callbacks run inside

    // Every particle's move first, in one pass whose square roots overlap; then the casts, each
    // of which would otherwise wait on its own. The particles are visited, and die, in the same
    // order as one pass would (the last takes a dead one's place and moves next).
    moves.resize(live.size());
    for (size_t i = 0; i < live.size(); ++i)
    {
        SimulatedParticle& p = live[i];
        p.age += _deltaTime;
        PlannedMove& move = moves[i];
        move.alive = p.age < p.lifetime;
        // Velocity changes before position, so the new speed covers the whole step: from rest,
        // with gravity -10 and a step of 0.1, velocity becomes -1 and the particle moves -0.1.
        p.velocity += gravity * _deltaTime;
        move.next = p.position + p.velocity * _deltaTime;
        move.travel = move.next - p.position;
        move.length = glm::length(move.travel);
        move.castable = collision.enabled && PhysicsWorld::RayDirection(move.travel, move.length, move.unit);
    }
    for (size_t i = 0; i < live.size();)
    {
        // An expired particle never reaches Finish, so it casts nothing and queues no event.
        if (moves[i].alive && Finish(live[i], moves[i]))
        {
            ++i;
            continue;
        }
        live[i] = live.back();
        live.pop_back();
        // Must mirror the removal from live, or the particle moved into this slot would finish
        // with another one's plan.
        moves[i] = moves.back();
        moves.pop_back();
    }

    if (playing && emission.enabled && emission.rateOverTime > 0.0f && std::isfinite(emission.rateOverTime))
    {
        emissionDebt += emission.rateOverTime * _deltaTime;
        const int maxParticles = std::max(main.maxParticles, 0);
        // Capping before the cast keeps a huge debt within int range.
        const int due = static_cast<int>(std::min(emissionDebt, static_cast<float>(maxParticles)));
        // At 50 per second and a step of 0.05 the debt is 2.5: two are due and 0.5 carries over.
        // When due reaches the cap the remainder is dropped, so no backlog builds up. Births that
        // find no room below are lost, not postponed.
        emissionDebt = due < maxParticles ? emissionDebt - static_cast<float>(due) : 0.0f;
        const Vector3 origin = transform().position();
        const Quaternion rotation = transform().rotation();
        // With two due in 0.05 seconds the ages are 0.0375 and 0.0125, oldest first. The live
        // count is read again each time because Spawn may add nothing.
        for (int k = 0; k < due && particleCount() < maxParticles; ++k)
        {
            // Births spread evenly over the frame, so a stream leaves as a stream, not in clumps.
            const float age = _deltaTime * (static_cast<float>(due - k) - 0.5f) / static_cast<float>(due);
            Spawn(origin, rotation, age, gravity);
        }
    }
    else
    {
        emissionDebt = 0.0f;
    }
    FillBatch();
}

void ParticleSystem::Spawn(const Vector3& _origin, const Quaternion& _rotation, float _age,
                           const Vector3& _gravity)
{
    // Rejects NaN as well, and guarantees the positive lifetime that FillBatch divides by.
    if (!(main.startLifetime > 0.0f))
    {
        return;
    }
    Vector3 localPosition(0.0f);
    Vector3 localDirection = Vectors::forward;
    if (shape.enabled)
    {
        // Uniform over the base disc, stretched by the spread.
        const float r = std::sqrt(random.NextFloat01());
        // The square root above evens out the density: a draw of 0.25 gives r = 0.5, the radius
        // enclosing a quarter of the disc. The order of the two draws is part of what a seed
        // reproduces.
        const float theta = kTwoPi * random.NextFloat01();
        const Vector2 disc(r * std::cos(theta) * std::max(shape.spread.x, 0.0f),
                           r * std::sin(theta) * std::max(shape.spread.y, 0.0f));
        // The same disc point sets both start and direction, so a radius of 0 still gives a cone.
        // At 45 degrees the slope is 1: a rim point leaves at 45 degrees, one halfway out at about
        // 27.
        const float slope = std::tan(glm::radians(std::clamp(shape.angle, 0.0f, kMaxConeAngle)));
        localPosition = Vector3(disc * std::max(shape.radius, 0.0f), 0.0f);
        localDirection = glm::normalize(Vector3(disc * slope, 1.0f));
    }
    SimulatedParticle p;
    p.position = _origin + _rotation * localPosition;
    p.velocity = _rotation * localDirection * main.startSpeed;
    p.lifetime = main.startLifetime;
    p.size = main.startSize;
    live.push_back(p);
    if (_age > 0.0f)
    {
        SimulatedParticle& born = live.back();
        born.age = _age;
        // Age is tested first, so a newborn already past its lifetime is dropped without casting.
        // One that is killed on a collider may still leave an event.
        if (!(born.age < born.lifetime) || !Move(born, _age, _gravity))
        {
            live.pop_back();
        }
    }
}

// Repeats the planning arithmetic of Simulate's first pass for a single newborn; the two must
// agree, or newborns would fly differently. It also needs castWorld as set by the current step,
// which holds because Emit passes an age of zero and never gets here.
bool ParticleSystem::Move(SimulatedParticle& _particle, float _step, const Vector3& _gravity)
{
    _particle.velocity += _gravity * _step;
    PlannedMove move;
    move.next = _particle.position + _particle.velocity * _step;
    move.travel = move.next - _particle.position;
    move.length = glm::length(move.travel);
    move.castable = collision.enabled && PhysicsWorld::RayDirection(move.travel, move.length, move.unit);
    return Finish(_particle, move);
}

bool ParticleSystem::Finish(SimulatedParticle& _particle, const PlannedMove& _move)
{
    Vector3 next = _move.next;
    if (collision.enabled)
    {
        const float length = _move.length;
        RaycastHit hit;
        // Straight to the world along the direction worked out with the move: what
        // Physics::Raycast(position, travel, ...) does, less a lookup and a normalisation.
        if (length > kMinCastLength && castWorld && _move.castable &&
            castWorld->RaycastAlong(_particle.position, _move.unit, hit, length, collision.collidesWith,
                                    collision.triggers))
        {
            // Queued before the response, so the event carries the velocity at impact and a killed
            // particle is reported too.
            if (collision.sendCollisionMessages)
            {
                QueueEvent(hit, _particle.velocity);
            }
            if (collision.response == ParticleCollisionResponse::Kill)
            {
                return false;
            }
            const float along = glm::dot(_particle.velocity, hit.normal);
            // Negative means moving into the surface; a particle already leaving it must not be
            // turned back.
            if (along < 0.0f)
            {
                // With velocity (3, -4, 0), normal (0, 1, 0) and bounce 0.5, along is -4 and the
                // result is (3, 2, 0). A bounce of 0 leaves only the sliding part.
                _particle.velocity -= (1.0f + std::clamp(collision.bounce, 0.0f, 1.0f)) * along * hit.normal;
            }
            _particle.velocity *= 1.0f - std::clamp(collision.dampen, 0.0f, 1.0f);
            // Whatever travel remained after the hit is given up; the particle ends the step at
            // the surface.
            next = hit.point + hit.normal * kBounceLift;
        }
    }
    _particle.position = next;
    return true;
}

void ParticleSystem::QueueEvent(const RaycastHit& _hit, const Vector3& _velocity)
{
    const GameObject* struck = _hit.gameObject();
    if (!struck)
    {
        return;
    }
    // Strikes come in runs on the same object; look at the latest one first.
    int index = -1;
    if (!events.empty() && struckObjects[static_cast<size_t>(events.back().struck)].object == struck)
    {
        index = events.back().struck;
    }
    else
    {
        for (size_t i = 0; i < struckObjects.size(); ++i)
        {
            if (struckObjects[i].object == struck)
            {
                index = static_cast<int>(i);
                break;
            }
        }
    }
    if (index < 0)
    {
        // Each object is entered once, and entries are only appended until ClearEvents, so stored
        // indices stay valid. The const_cast merely satisfies the handle's type.
        struckObjects.push_back(Struck{struck, Handle<GameObject>(const_cast<GameObject*>(struck))});
        index = static_cast<int>(struckObjects.size()) - 1;
    }
    events.push_back(
        QueuedEvent{index, ParticleCollisionEvent{_hit.point, _hit.normal, _velocity, _hit.collider}});
}

void ParticleSystem::FillBatch()
{
    drawBatch.layer = gameObject().layer();
    drawBatch.particles.resize(live.size());
    for (size_t i = 0; i < live.size(); ++i)
    {
        const SimulatedParticle& p = live[i];
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        Particle& drawn = drawBatch.particles[i];
        drawn.position = p.position;
        // Starting from the particle's own size each time keeps the factor from compounding. With
        // multipliers 1 and 0, a particle at a quarter of its life is drawn at 0.75 of it.
        drawn.size = p.size;
        if (sizeOverLifetime.enabled)
        {
            drawn.size *= sizeOverLifetime.startMultiplier +
                          (sizeOverLifetime.endMultiplier - sizeOverLifetime.startMultiplier) * t;
        }
        drawn.color = main.startColor;
        if (fadeOverLifetime.enabled)
        {
            drawn.color.a *= 1.0f + (fadeOverLifetime.endAlpha - 1.0f) * t;
        }
    }
}

void ParticleSystem::ClearEvents()
{
    events.clear();
    struckObjects.clear();
}

void ParticleSystem::OnEnable()
{
    // Without a current ParticleWorld the batch is still registered and Play can still run.
    if (ParticleWorld* current = ParticleWorld::Current())
    {
        current->Register(*this);
    }
    RegisterParticleBatch(drawBatch);
    batchRegistered = true;
    if (main.playOnAwake)
    {
        Play();
    }
}

void ParticleSystem::OnDisable()
{
    Stop(true);
    Detach();
}

void ParticleSystem::OnDestroy()
{
    Detach();
}

// Reached from OnDisable, OnDestroy and the destructor; the flag keeps the batch from being
// unregistered twice.
void ParticleSystem::Detach()
{
    if (world)
    {
        world->Unregister(*this);
    }
    if (batchRegistered)
    {
        UnregisterParticleBatch(drawBatch);
        batchRegistered = false;
    }
}

} // namespace engine
