#pragma once

// Water from the sandbox's washer nozzle to where the cleaner aims: droplets that fly,
// fall a little and burst into mist where they strike. Hands them to the renderer each
// frame as a particle batch.

#include "engine/core/Behaviour.h"
#include "engine/render/ParticleBatch.h"

#include <vector>

namespace jetwash::sandbox
{

class SandboxCleaner;

class SandboxSpray : public engine::Behaviour
{
public:
    SandboxCleaner* cleaner = nullptr;
    engine::GameObject* nozzle = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Drop
    {
        engine::Vector3 position;
        engine::Vector3 velocity;
        float life;
        float size;
        bool mist;
    };
    void Emit(const engine::Vector3& _from, const engine::Vector3& _to, float _dt);

    std::vector<Drop> drops;
    engine::ParticleBatch water;
    unsigned seed = 12345u;
    float carry = 0.0f;
};

} // namespace jetwash::sandbox
