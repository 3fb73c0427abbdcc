#include "sandbox/SandboxSpray.h"

#include "sandbox/SandboxCleaner.h"

#include "engine/time/Time.h"

#include <algorithm>

namespace jetwash::sandbox
{

namespace
{
constexpr float kSpeed = 14.0f;
constexpr float kDropsPerSecond = 900.0f;
constexpr engine::Vector3 kGravity{0.0f, -3.0f, 0.0f};

float Random(unsigned& _seed)
{
    _seed = _seed * 1664525u + 1013904223u;
    return static_cast<float>((_seed >> 8) & 0xffff) / 65535.0f;
}
} // namespace

void SandboxSpray::OnEnable()
{
    engine::RegisterParticleBatch(water);
}

void SandboxSpray::OnDisable()
{
    engine::UnregisterParticleBatch(water);
}

void SandboxSpray::Emit(const engine::Vector3& _from, const engine::Vector3& _to, float _dt)
{
    carry += kDropsPerSecond * _dt;
    const float distance = glm::length(_to - _from);
    if (distance < 1e-3f)
    {
        return;
    }
    const engine::Vector3 direction = (_to - _from) / distance;
    const float flight = distance / kSpeed;
    while (carry >= 1.0f)
    {
        carry -= 1.0f;
        const engine::Vector3 jitter(Random(seed) - 0.5f, Random(seed) - 0.5f, Random(seed) - 0.5f);
        Drop drop;
        // Aim a little high so that gravity brings the drop onto the target.
        drop.velocity = (direction + jitter * 0.05f) * kSpeed - kGravity * (flight * 0.5f);
        drop.position = _from + drop.velocity * (Random(seed) * _dt);
        drop.life = flight;
        drop.size = 0.035f + 0.03f * Random(seed);
        drop.mist = false;
        drops.push_back(drop);
    }
}

void SandboxSpray::LateUpdate()
{
    const float dt = engine::Time::deltaTime();
    std::vector<Drop> next;
    next.reserve(drops.size() + 64);
    for (Drop& d : drops)
    {
        d.life -= dt;
        if (d.life <= 0.0f)
        {
            if (!d.mist)
            {
                // Burst into a few slow drops of mist that drift off the surface.
                for (int i = 0; i < 2; ++i)
                {
                    const engine::Vector3 spread(Random(seed) - 0.5f, Random(seed) * 0.6f,
                                                 Random(seed) - 0.5f);
                    next.push_back({d.position, spread * 2.2f - d.velocity * 0.05f,
                                    0.35f + 0.3f * Random(seed), 0.05f + 0.06f * Random(seed), true});
                }
            }
            continue;
        }
        d.velocity += (d.mist ? kGravity * 0.6f : kGravity) * dt;
        d.position += d.velocity * dt;
        next.push_back(d);
    }
    drops.swap(next);
    // After moving the old drops: the new ones already lie along the stretch the water covered
    // this frame, so the jet stays unbroken however long the frame was.
    if (cleaner && nozzle && cleaner->spraying())
    {
        Emit(nozzle->transform().position(), cleaner->aimPoint(), dt);
    }
    water.particles.clear();
    for (const Drop& d : drops)
    {
        const float fade = d.mist ? std::min(1.0f, d.life * 2.5f) * 0.35f : 0.75f;
        water.particles.push_back({d.position, d.size, engine::Color{0.88f, 0.95f, 1.0f, fade}});
    }
}

} // namespace jetwash::sandbox
