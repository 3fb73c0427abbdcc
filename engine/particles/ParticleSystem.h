#pragma once

// A stream of particles emitted from its scene object, simulated in world space by the
// particle world once per frame (frame step 7) in scaled game time, so it stands still at
// time scale 0.
//
// Emission: rateOverTime particles per second, spread evenly over each frame, never more than
// main.maxParticles alive. Each particle leaves a cone along the object's forward axis (+Z):
// from a point of the cone's base disc (shape.radius) in the direction that point gives,
// shape.angle degrees off the axis at the rim. shape.spread stretches the cone across the
// object's local X and Y: (1, 0.2) makes a flat fan that is wide across local X, so rolling the
// object 90 degrees about its forward axis turns a horizontal fan into a vertical one.
// Particles move under gravity (Physics::gravity() times main.gravityModifier) and die when
// their lifetime is over.
//
// Collision (collision.enabled): every particle's move of a frame is one segment cast against
// the physics world on the collision.collidesWith layers. A particle that meets a collider
// dies (or bounces), and with sendCollisionMessages the strike is queued for the struck
// collider's object and that object's ParticleCollisionReceivers are called once in the frame
// (see ParticleCollision.h). Events stay readable until the system's next step.
//
// Active state: while the object is inactive or the component disabled nothing is emitted,
// simulated or drawn, and on deactivation every particle and event is cleared. Becoming active
// plays the system again when main.playOnAwake is set.
//
// Drawing: each step fills batch() with the live particles (position, size, colour with
// alpha), registered with the renderer while the system is enabled.
//
// Owns its particles, events and batch. A step costs one segment cast per moving particle and
// allocates nothing once the particle and event buffers have grown.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleCollision.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleBatch.h"

#include <cstdint>
#include <vector>

namespace engine
{

class ParticleWorld;
class PhysicsWorld;

struct ParticleMainModule
{
    float startLifetime = 2.0f; // seconds
    float startSpeed = 5.0f;    // metres per second
    float startSize = 0.1f;     // diameter in metres
    Color startColor;
    int maxParticles = 1000;
    float gravityModifier = 0.0f;
    bool playOnAwake = true;
};

struct ParticleEmissionModule
{
    bool enabled = true;
    float rateOverTime = 50.0f; // particles per second
};

struct ParticleConeShape
{
    bool enabled = true;        // off: every particle leaves the object's origin along +Z
    float angle = 25.0f;        // degrees off the axis at the rim, 0..89
    float radius = 0.05f;       // radius of the base disc, metres
    Vector2 spread{1.0f, 1.0f}; // stretch of the cone across local X and local Y
};

// Size times a factor that goes linearly from startMultiplier at birth to endMultiplier at death.
struct ParticleSizeOverLifetime
{
    bool enabled = false;
    float startMultiplier = 1.0f;
    float endMultiplier = 0.0f;
};

// Alpha times a factor that goes linearly from 1 at birth to endAlpha at death.
struct ParticleFadeOverLifetime
{
    bool enabled = false;
    float endAlpha = 0.0f;
};

enum class ParticleCollisionResponse
{
    Kill,
    Bounce
};

struct ParticleCollisionModule
{
    bool enabled = false;
    int collidesWith = kAllLayers;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
    ParticleCollisionResponse response = ParticleCollisionResponse::Kill;
    float bounce = 0.5f; // Bounce: share of the speed along the normal kept
    float dampen = 0.0f; // Bounce: share of the whole speed lost
    bool sendCollisionMessages = true;
};

struct SimulatedParticle
{
    Vector3 position{0.0f};
    Vector3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;
};

class ParticleSystem : public Behaviour
{
public:
    ParticleSystem();
    ~ParticleSystem() override;

    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleConeShape shape;
    ParticleSizeOverLifetime sizeOverLifetime;
    ParticleFadeOverLifetime fadeOverLifetime;
    ParticleCollisionModule collision;

    // Starts emitting. Starting from a stopped, empty system restarts the random sequence.
    void Play();
    // Stops emitting; the particles in flight live out their lifetime unless _clear.
    void Stop(bool _clear = false);
    // Removes every particle and pending event.
    void Clear();
    // Emits _count particles at once from the current placement (within main.maxParticles).
    void Emit(int _count);

    bool isPlaying() const { return playing; }
    int particleCount() const { return static_cast<int>(live.size()); }
    const std::vector<SimulatedParticle>& particles() const { return live; }
    const ParticleBatch& batch() const { return drawBatch; }

    std::uint32_t randomSeed() const { return seed; }
    // Takes effect at once and at every restart.
    void SetRandomSeed(std::uint32_t _seed);

    // Copies the events of the latest step whose collider belongs to _struck into _out
    // (cleared first) and returns their number.
    int GetCollisionEvents(const GameObject& _struck, std::vector<ParticleCollisionEvent>& _out) const;
    // Pending events for every object, in strike order.
    int collisionEventCount() const { return static_cast<int>(events.size()); }

    // Advances the system by _deltaTime seconds: ages and moves the particles, casts their
    // moves against the physics world, emits, and refills the batch. The particle world calls
    // it each frame with the scaled frame time.
    void Simulate(float _deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ParticleWorld;

    struct Struck
    {
        const GameObject* object;
        Handle<GameObject> handle;
    };
    struct QueuedEvent
    {
        int struck; // index into struckObjects
        ParticleCollisionEvent event;
    };

    // Born _age seconds ago: moved (and cast) by that much at once.
    void Spawn(const Vector3& _origin, const Quaternion& _rotation, float _age, const Vector3& _gravity);
    // A particle's move of a step, worked out before its cast.
    struct PlannedMove
    {
        Vector3 next{0.0f};    // where it ends unless it strikes
        Vector3 travel{0.0f};  // next - position
        float length = 0.0f;   // of travel
        Vector3 unit{0.0f};    // travel as the cast's direction
        bool castable = false; // the cast's direction could be worked out
        bool alive = true;     // still within its lifetime
    };

    // Moves a particle by _step; false when it died on a collider.
    bool Move(SimulatedParticle& _particle, float _step, const Vector3& _gravity);
    // Casts a planned move (velocity already updated) and applies it; false when it died.
    bool Finish(SimulatedParticle& _particle, const PlannedMove& _move);
    void QueueEvent(const RaycastHit& _hit, const Vector3& _velocity);
    void FillBatch();
    void ClearEvents();
    void Detach();

    std::vector<SimulatedParticle> live;
    std::vector<PlannedMove> moves;    // one per live particle during a step
    PhysicsWorld* castWorld = nullptr; // where this step's casts go
    std::vector<QueuedEvent> events;
    std::vector<Struck> struckObjects;
    ParticleBatch drawBatch;
    std::uint32_t seed = 1;
    Random random;             // seeded per system, so a given seed always gives the same spray
    float emissionDebt = 0.0f; // fraction of a particle owed to the next frame
    bool playing = false;
    bool batchRegistered = false;
    ParticleWorld* world = nullptr;
};

} // namespace engine
