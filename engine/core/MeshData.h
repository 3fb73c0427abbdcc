#pragma once

// Triangle meshes on the CPU: what procedural primitives build, what the renderer uploads and
// what mesh colliders are made from. Texture coordinates follow the engine's convention:
// (0, 0) is the bottom-left corner of the texture.

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine
{

struct MeshData
{
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;       // one per position
    std::vector<Vector2> uvs;           // one per position
    std::vector<std::uint32_t> indices; // three per triangle, counter-clockwise seen from outside

    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

} // namespace engine
