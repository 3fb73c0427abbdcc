/*
 * Checks how a particle system emits, ages, shapes and removes particles, by stepping sixty frames
 * to the second and comparing with numbers worked out by hand. Tests place a nozzle in a loaded
 * scene, change its settings while it lives, then either step frames for emission by rate or call
 * Emit for an exact count. Results come from the simulated particles, or from the batch where size
 * and colour matter. Clear or Stop(true) parts phases whose leftover particles would distort the
 * next count or maximum.
 */
#include "ParticleFixture.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace
{

struct Spread
{
    float x = 0.0f; // largest |direction.x / direction.z| in world space
    float y = 0.0f;
};

Spread MeasureSpread(const ParticleSystem& _system)
{
    Spread s;
    for (const SimulatedParticle& p : _system.particles())
    {
        // Dividing by z gives the tangent of the sideways angle, whatever the speed. It needs a
        // spray along world z, with z never zero, and takes in every living particle, old ones
        // included.
        s.x = std::max(s.x, std::abs(p.velocity.x / p.velocity.z));
        s.y = std::max(s.y, std::abs(p.velocity.y / p.velocity.z));
    }
    return s;
}

} // namespace

TEST_F(ParticleFixture, EmitsAtItsRateWithinItsLimitAndLifetime)
{
    ParticleSystem* system = nullptr;
    Load([&](Scene& _scene) { system = &AddNozzle(_scene, "Nozzle", {0, 0, 0}); });
    system->emission.rateOverTime = 120.0f;
    system->main.startLifetime = 10.0f;

    harness.Step(60); // one second
    EXPECT_NEAR(system->particleCount(), 120, 1);
    EXPECT_EQ(system->batch().particles.size(), static_cast<size_t>(system->particleCount()));
    EXPECT_EQ(RegisteredParticleBatches().size(), 1u);

    // A lifetime of half a second: the population settles at rate x lifetime.
    system->Clear();
    system->main.startLifetime = 0.5f;
    // 120 a second for half a second is 60, and two seconds of stepping is four lifetimes, long
    // enough to settle.
    harness.Step(120);
    EXPECT_NEAR(system->particleCount(), 60, 2);

    // Capped at the maximum.
    system->main.startLifetime = 10.0f;
    system->main.maxParticles = 100;
    // Two seconds at 120 a second would bring 240 births, so it is the limit that holds the count
    // at 100.
    harness.Step(120);
    EXPECT_EQ(system->particleCount(), 100);

    // Paused: nothing is born, nothing moves.
    system->main.maxParticles = 1000;
    const Vector3 before = system->particles()[0].position;
    const int count = system->particleCount();
    Time::SetTimeScale(0.0f);
    harness.Step(30);
    EXPECT_EQ(system->particleCount(), count);
    EXPECT_EQ(system->particles()[0].position, before);
    Time::SetTimeScale(1.0f);

    // Stopped: the particles in flight stay, no new ones come.
    system->Stop();
    EXPECT_FALSE(system->isPlaying());
    harness.Step(30);
    // None has died, because the ten-second lifetime far exceeds the time they have flown.
    EXPECT_EQ(system->particleCount(), count);
    system->Stop(true);
    EXPECT_EQ(system->particleCount(), 0);
    system->Play();
    harness.Step(30);
    EXPECT_NEAR(system->particleCount(), 60, 1);
}

TEST_F(ParticleFixture, ConeIsWiderAcrossLocalXAndRollTurnsTheFan)
{
    ParticleSystem* system = nullptr;
    Load([&](Scene& _scene) { system = &AddNozzle(_scene, "Nozzle", {0, 1, 0}); });
    system->shape.angle = 10.0f;
    system->shape.spread = {1.0f, 0.2f};
    const float wide = std::tan(glm::radians(10.0f));

    // Measured straight after birth, with no frame between. The sample is large because the
    // maximum comes close to the cone's edge, about 0.176 across and 0.035 upright, only with many
    // particles.
    system->Emit(2000);
    Spread flat = MeasureSpread(*system);
    EXPECT_NEAR(flat.x, wide, 0.02f * wide);
    EXPECT_NEAR(flat.y, 0.2f * wide, 0.02f * wide);
    for (const SimulatedParticle& p : system->particles())
    {
        EXPECT_NEAR(glm::length(p.velocity), system->main.startSpeed, 1e-4f);
        EXPECT_GT(p.velocity.z, 0.0f);
    }

    // Rolled by 90 degrees about its forward axis, the same spray is a vertical fan.
    system->Clear();
    system->transform().SetLocalEulerAngles({0, 0, 90});
    system->Emit(2000);
    Spread rolled = MeasureSpread(*system);
    EXPECT_NEAR(rolled.x, 0.2f * wide, 0.02f * wide);
    EXPECT_NEAR(rolled.y, wide, 0.02f * wide);

    // The angle changes at run time.
    system->Clear();
    system->shape.angle = 1.0f;
    system->Emit(2000);
    // The roll is still in place, so the wide axis is y; the tangent of one degree is about
    // 0.0175.
    EXPECT_NEAR(MeasureSpread(*system).y, std::tan(glm::radians(1.0f)), 0.02f * wide);
}

TEST_F(ParticleFixture, HidingStopsAndClearsAndShowingPlaysAgain)
{
    ParticleSystem* system = nullptr;
    Load([&](Scene& _scene) { system = &AddNozzle(_scene, "Nozzle", {0, 0, 0}); });
    system->emission.rateOverTime = 60.0f;
    harness.Step(30);
    ASSERT_GT(system->particleCount(), 0);

    system->gameObject().SetActive(false);
    // Hiding must take effect at once, before another frame is stepped.
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isPlaying());
    EXPECT_TRUE(RegisteredParticleBatches().empty());
    harness.Step(30);
    EXPECT_EQ(system->particleCount(), 0);

    system->gameObject().SetActive(true);
    EXPECT_TRUE(system->isPlaying());
    harness.Step(30);
    EXPECT_NEAR(system->particleCount(), 30, 1);

    // Without play-on-awake a shown system stays quiet until played.
    system->main.playOnAwake = false;
    system->gameObject().SetActive(false);
    system->gameObject().SetActive(true);
    harness.Step(30);
    EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(ParticleFixture, DropletsFollowSizeAndFadeOverLifetime)
{
    ParticleSystem* system = nullptr;
    Load([&](Scene& _scene) { system = &AddNozzle(_scene, "Nozzle", {0, 0, 0}); });
    system->main.startLifetime = 1.0f;
    system->main.startSize = 0.2f;
    system->main.startColor = Color{0.5f, 0.7f, 1.0f, 0.8f};
    system->Emit(1);
    harness.Step(30); // half-way through its life

    const Particle& plain = system->batch().particles.at(0);
    EXPECT_FLOAT_EQ(plain.size, 0.2f);
    EXPECT_FLOAT_EQ(plain.color.a, 0.8f);
    // Somewhere in the cone, half a second's flight from the nozzle.
    EXPECT_NEAR(glm::length(plain.position), 0.5f * system->main.startSpeed, 0.01f);

    system->sizeOverLifetime.enabled = true;
    system->sizeOverLifetime.startMultiplier = 1.0f;
    system->sizeOverLifetime.endMultiplier = 3.0f;
    system->fadeOverLifetime.enabled = true;
    harness.Step(15); // three quarters
    const Particle& shaped = system->batch().particles.at(0);
    // At three quarters the multiplier is 1 + (3 - 1) x 0.75 = 2.5, giving a size of 0.5, and the
    // fade leaves a quarter of the 0.8 alpha, 0.2.
    EXPECT_NEAR(shaped.size, 0.2f * 2.5f, 0.01f);
    EXPECT_NEAR(shaped.color.a, 0.8f * 0.25f, 0.01f);
    // Brings the total to 61 frames, one past the lifetime, so rounding in the summed age cannot
    // keep the droplet alive.
    harness.Step(16);
    EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(ParticleFixture, SameSeedSameSprayGravityBendsIt)
{
    ParticleSystem* a = nullptr;
    ParticleSystem* b = nullptr;
    Load(
        [&](Scene& _scene)
        {
            a = &AddNozzle(_scene, "A", {0, 0, 0});
            b = &AddNozzle(_scene, "B", {0, 0, 0});
        });
    for (ParticleSystem* s : {a, b})
    {
        s->emission.rateOverTime = 200.0f;
        s->main.gravityModifier = 1.0f;
    }
    harness.Step(20);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (size_t i = 0; i < static_cast<size_t>(a->particleCount()); ++i)
    {
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
    }
    b->SetRandomSeed(7);
    // Both systems restart, so particle 0 is newly born in each and the seed is the only setting
    // that differs.
    b->Stop(true);
    b->Play();
    a->Stop(true);
    a->Play();
    harness.Step(5);
    EXPECT_NE(a->particles()[0].velocity, b->particles()[0].velocity);

    // Under gravity, a particle a second old has fallen about g/2.
    a->Stop(true);
    // Without a cone angle the particle starts with no vertical speed, so its height a second
    // later is due to gravity alone.
    a->shape.angle = 0.0f;
    a->Emit(1);
    harness.Step(60);
    EXPECT_NEAR(a->particles().at(0).position.y, 0.5f * Physics::gravity().y, 0.15f);
}
