/*
 * Builds a nozzle's water from two particle systems and keeps the mist on the surface the jet
 * strikes. AddWaterJet configures both systems, hands them to a WaterSplash on the nozzle and
 * leaves the object inactive. While the jet plays, LateUpdate walks the droplets' arc with ray
 * casts, and the first hit places the splash and turns its emission on. The arc is worked out from
 * the jet's own speed, lifetime and gravity settings, so changing those moves the splash along
 * with the droplets.
 */
#include "game/gameplay/WaterJet.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"

namespace jetwash
{

namespace
{
using engine::Color;
using engine::Vector3;

void SetUpJet(engine::ParticleSystem& _jet)
{
    _jet.main.playOnAwake = true; // showing the object turns the water on
    _jet.main.startSpeed = kJetSpeed;
    _jet.main.startLifetime = kJetLifetime;
    _jet.main.startSize = 0.03f;
    _jet.main.startColor = Color{0.80f, 0.90f, 1.0f, 0.65f};
    _jet.main.maxParticles = 2400; // about 2,000 alive while spraying into the open
    _jet.main.gravityModifier = kJetGravity;
    _jet.emission.rateOverTime = 2200.0f; // a pressure washer's jet is dense
    _jet.shape.angle = kJetConeAngle;
    _jet.shape.radius = 0.008f;
    _jet.shape.spread = {1.0f, 0.3f}; // a flat fan across the nozzle's X; a 90-degree roll stands it up
    _jet.sizeOverLifetime.enabled = true;
    _jet.sizeOverLifetime.startMultiplier = 1.0f;
    _jet.sizeOverLifetime.endMultiplier = 3.5f;
    _jet.fadeOverLifetime.enabled = true;
    _jet.fadeOverLifetime.endAlpha = 0.15f;
    _jet.collision.enabled = true;
    _jet.collision.collidesWith = engine::kDefaultRaycastLayers;
    _jet.collision.sendCollisionMessages = true;
}

void SetUpSplash(engine::ParticleSystem& _splash)
{
    _splash.main.playOnAwake = true;
    _splash.main.startSpeed = 1.6f;
    _splash.main.startLifetime = 0.35f;
    _splash.main.startSize = 0.07f;
    _splash.main.startColor = Color{0.90f, 0.95f, 1.0f, 0.55f};
    _splash.main.maxParticles = 80;
    _splash.main.gravityModifier = 0.8f;
    _splash.emission.rateOverTime = 0.0f; // only while the jet strikes
    _splash.shape.angle = 55.0f;
    _splash.shape.radius = 0.05f;
    _splash.sizeOverLifetime.enabled = true;
    _splash.sizeOverLifetime.endMultiplier = 2.2f;
    _splash.fadeOverLifetime.enabled = true;
    _splash.fadeOverLifetime.endAlpha = 0.0f;
    _splash.collision.enabled = false;
}
} // namespace

void WaterSplash::LateUpdate()
{
    // Cleared first, so a missing system, a stopped jet and a clean miss all read as not striking.
    hitting = false;
    if (!jet || !splash)
    {
        return;
    }
    if (jet->isPlaying())
    {
        const engine::Transform& nozzle = jet->transform();
        const Vector3 gravity = engine::Physics::gravity() * jet->main.gravityModifier;
        Vector3 at = nozzle.position();
        Vector3 velocity = nozzle.forward() * jet->main.startSpeed;
        // With the default jet this is 0.9 / 8 = 0.1125 s a segment, about 1.8 m at 16 m/s.
        const float step = jet->main.startLifetime / kArcSegments;
        engine::RaycastHit hit;
        for (int i = 0; i < kArcSegments && !hitting; ++i)
        {
            // Uses the velocity at the segment's start; velocity is advanced only after the cast,
            // which keeps each end point on the true parabola.
            const Vector3 next = at + velocity * step + gravity * (0.5f * step * step);
            const Vector3 travel = next - at;
            const float length = glm::length(travel);
            // A segment of almost no length has no direction to divide out, so it is skipped. The
            // cast is exactly as long as the segment, so consecutive casts join end to end.
            if (length > 1e-5f &&
                engine::Physics::Raycast(at, travel / length, hit, length, jet->collision.collidesWith))
            {
                hitting = true;
                // Lifted 3 cm along the normal to keep the mist out of the surface, and turned so
                // that it sprays away from it.
                splash->transform().SetPositionAndRotation(hit.point + hit.normal * 0.03f,
                                                           engine::LookRotation(hit.normal));
            }
            at = next;
            velocity += gravity * step;
        }
    }
    // Outside the playing check, so stopping the jet also stops new mist; particles already
    // emitted live out their 0.35 s.
    splash->emission.rateOverTime = hitting ? 90.0f : 0.0f;
}

engine::ParticleSystem& AddWaterJet(engine::GameObject& _nozzle)
{
    auto& jet = _nozzle.AddComponent<engine::ParticleSystem>();
    SetUpJet(jet);
    engine::GameObject& splashObject = _nozzle.CreateChild("Splash");
    auto& splash = splashObject.AddComponent<engine::ParticleSystem>();
    SetUpSplash(splash);
    auto& follower = _nozzle.AddComponent<WaterSplash>();
    follower.jet = &jet;
    follower.splash = &splash;
    _nozzle.SetActive(false);
    return jet;
}

} // namespace jetwash
