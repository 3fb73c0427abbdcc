#pragma once

// A loaded empty scene with a physics world, and small builders for the objects the physics
// tests put in it.

#include "Harness.h"

#include "engine/core/MeshData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class PhysicsFixture : public ::testing::Test
{
protected:
    PhysicsFixture()
    {
        harness.RegisterScene(0, "physics", [](engine::Scene&) {});
        harness.LoadScene(0);
    }
    ~PhysicsFixture() override
    {
        engine::Physics::SetQueriesHitTriggers(true);
        engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    }

    engine::GameObject& Object(const std::string& _name, const engine::Vector3& _position)
    {
        engine::GameObject& object = harness.activeScene().CreateObject(_name);
        object.transform().SetPosition(_position);
        return object;
    }

    engine::GameObject& Box(const std::string& _name, const engine::Vector3& _position,
                            const engine::Vector3& _size)
    {
        engine::GameObject& object = Object(_name, _position);
        object.AddComponent<engine::BoxCollider>(engine::Vector3(0.0f), _size);
        return object;
    }

    testing_support::Harness harness;
    engine::PhysicsWorld& physics = harness.services().physics;
};

// A 2 x 2 quad in the XY plane around the origin, texture coordinates (0, 0) bottom-left to
// (1, 1) top-right, placed at _offset and mapped into the texture rectangle _uvMin.._uvMax.
inline void AppendQuad(engine::MeshData& _mesh, const engine::Vector3& _offset, const engine::Vector2& _uvMin,
                       const engine::Vector2& _uvMax)
{
    const auto base = static_cast<std::uint32_t>(_mesh.positions.size());
    const engine::Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const engine::Vector2& c : corners)
    {
        _mesh.positions.push_back(_offset + engine::Vector3(c.x, c.y, 0.0f));
        _mesh.normals.push_back({0.0f, 0.0f, -1.0f});
        _mesh.uvs.push_back(_uvMin + (c + 1.0f) * 0.5f * (_uvMax - _uvMin));
    }
    for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u})
    {
        _mesh.indices.push_back(base + i);
    }
}

inline std::shared_ptr<engine::MeshData> Quad()
{
    auto mesh = std::make_shared<engine::MeshData>();
    AppendQuad(*mesh, engine::Vector3(0.0f), {0.0f, 0.0f}, {1.0f, 1.0f});
    return mesh;
}
