#pragma once

// The headless engine (the harness boots the particle and physics systems with the rest) and
// one scene that the test fills.

#include "engine/particles/ParticleSystem.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <functional>

class ParticleFixture : public ::testing::Test
{
protected:
    // Builds the scene with _build and loads it.
    void Load(std::function<void(engine::Scene&)> _build)
    {
        harness.RegisterScene(1, "Level", std::move(_build));
        harness.LoadScene(1);
    }

    // A nozzle at _position pointing along +Z, emitting nothing until told.
    static engine::ParticleSystem& AddNozzle(engine::Scene& _scene, const char* _name,
                                             const engine::Vector3& _position)
    {
        engine::GameObject& o = _scene.CreateObject(_name);
        o.transform().SetPosition(_position);
        auto& system = o.AddComponent<engine::ParticleSystem>();
        system.emission.rateOverTime = 0.0f;
        system.shape.radius = 0.0f;
        return system;
    }

    testing_support::Harness harness;
};
